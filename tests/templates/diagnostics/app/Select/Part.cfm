included
<cfoutput>#partvar#</cfoutput>
<cfoutput>total #a(#
