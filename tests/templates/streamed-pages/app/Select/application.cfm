<cfset greeting = "hello">
