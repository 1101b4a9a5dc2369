<!--- Checks one number of the sizing form. In: fv, the value as typed; fmax, the
      largest value allowed (the smallest is 0.01 for every field); frange, the range
      as text for the message. Out: fok, true when the value is good, else false and
      ferr, the message for the field. A value must be written with the user's
      decimal separator, without thousands separators or a unit. The checks are
      nested, since every elseif branch whose condition holds would run. --->
<cfset ferr = "none">
<cfif dec eq ","><cfset other = "."><cfelse><cfset other = ","></cfif>
<cfif len(fv) eq 0><cfset ferr = (t_e_empty)>
<cfelse><cfif (find(other, fv) gt 0) or (find(chr(39), fv) gt 0) or (find("’", fv) gt 0)><cfset ferr = (t_e_sep)>
<cfelse><cfif (find(chr(32), fv) gt 0) or (isnumeric(fv) eq "false")><cfset ferr = (t_e_num)>
<cfelse><cfif numberformat(fv, "0") eq "ERROR"><cfif findoneof("eE", fv) gt 0><cfset ferr = t_e_range & " " & frange & "."><cfelse><cfset ferr = (t_e_num)></cfif>
<cfelse><cfif fv lte 0><cfset ferr = (t_e_pos)>
<cfelse><cfif fv gt fmax><cfset ferr = t_e_range & " " & frange & ".">
<cfelse><cfif (fv * 100) lt 1><cfset ferr = t_e_range & " " & frange & "."></cfif>
</cfif></cfif></cfif></cfif></cfif></cfif>
<cfset fok = (ferr eq "none")>
