<!--- Included from the application folder: "../" climbs from the page that includes it. --->
<cfinclude template="../Missing.cfm">
