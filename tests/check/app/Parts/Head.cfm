<cfset title = "Head">
<!--- Included from the application folder: its includes are looked for from there. --->
<cfinclude template="Parts/Title.cfm">
