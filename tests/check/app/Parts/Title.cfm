<cfset title = "Title">
