<!--- The sizing form, sent to Result.qsp. In: q and dp, the values to show (as typed),
      qerr and dperr, the messages of the fields (empty when none). The cursor goes to
      the first field with a message, else to the flow. --->
<cfset focus = "q"><cfif len(dperr) gt 0><cfif len(qerr) eq 0><cfset focus = "dp"></cfif></cfif>
<cfoutput><form class="sizing" action="Result.qsp" method="get">
<div class="field<cfif len(qerr) gt 0> invalid</cfif>">
  <label for="q">#t_flow#</label>
  <span class="input"><input id="q" name="q" value="#htmleditformat(q)#" placeholder="#ph_q#" inputmode="decimal" size="10" aria-describedby="q-note"<cfif focus eq "q"> autofocus</cfif>><span class="unit">m³/h</span></span>
  <span class="note" id="q-note"><cfif len(qerr) gt 0>#qerr#<cfelse>#t_range# #qrange#</cfif></span>
</div>
<div class="field<cfif len(dperr) gt 0> invalid</cfif>">
  <label for="dp">#t_dp#</label>
  <span class="input"><input id="dp" name="dp" value="#htmleditformat(dp)#" placeholder="#ph_dp#" inputmode="decimal" size="10" aria-describedby="dp-note"<cfif focus eq "dp"> autofocus</cfif>><span class="unit">bar</span></span>
  <span class="note" id="dp-note"><cfif len(dperr) gt 0>#dperr#<cfelse>#t_range# #dprange#</cfif></span>
</div>
<div class="actions"><button type="submit">#t_calc#</button> <span class="formula">#t_formula#</span></div>
</form>
</cfoutput>
