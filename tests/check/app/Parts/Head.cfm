<cfset title = "Head">
