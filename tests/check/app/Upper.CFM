<cfquery name="q" datasource="Nowhere">SELECT 1</cfquery>
