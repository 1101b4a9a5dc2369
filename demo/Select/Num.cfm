<!--- Writes the number n with about four significant digits into nf, in the user's
      number format: whole and grouped from 1000, then one to four decimals, without
      trailing zeros. The
      branches are nested, since every elseif branch whose condition holds would run. --->
<cfif n gte 1000><cfset nf = numberformat(n, fmt0g)>
<cfelse><cfif n gte 100><cfset nf = numberformat(n, fmt1)>
<cfelse><cfif n gte 1><cfset nf = numberformat(n, fmt2)>
<cfelse><cfif (n * 10) gte 1><cfset nf = numberformat(n, fmt3)>
<cfelse><cfset nf = numberformat(n, fmt4)>
</cfif></cfif></cfif></cfif>
<cfif find(dec, nf) gt 0><cfloop index="i" from="1" to="4"><cfif right(nf, 1) eq "0"><cfset nf = left(nf, len(nf) - 1)></cfif></cfloop><cfif right(nf, 1) eq dec><cfset nf = left(nf, len(nf) - 1)></cfif></cfif>
