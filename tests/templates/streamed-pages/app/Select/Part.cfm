<cfoutput>part of #greeting#</cfoutput>
