<!--- Runs before every page of the sample application. Chooses the texts of the
      language picked with the links in the window's header (application.LangID:
      1 German, 2 French, 3 Italian, 4 English); no language picked yet means
      English. Texts are Windows-1252 bytes. Numbers in texts and masks follow the
      user's regional settings, whatever the language: the decimal separator from
      localize, the thousands separator found by asking numberformat which sign it
      groups with. --->
<cfset lang = 4><cfif isdefined("application.langid")><cfset lang = (application.langid)></cfif>
<cfset dec = localize(".")><cfset tsep = "">
<cfloop index="c" list=",;.;’; ">
<cfif len(c) eq 1><cfset probe = numberformat(1000, "1#c#000")><cfif len(probe) eq 5><cfif len(tsep) eq 0><cfset tsep = (c)></cfif></cfif></cfif>
</cfloop>
<cfset fmt0g = "0" & tsep & "000"><cfset fmt1 = localize("0.0")><cfset fmt2 = localize("0.00")><cfset fmt3 = localize("0.000")><cfset fmt4 = localize("0.0000")>
<cfset fmtprice = "0" & tsep & "000" & dec & "00"><cfset fmt2g = (fmtprice)>
<!--- The limits of the sizing form: from 0.01 to qmax m³/h and to dpmax bar. --->
<cfset qmax = 10000><cfset dpmax = 40><cfset vmin = numberformat(1 / 100, fmt2)>
<cfset ph_q = localize("12.5")><cfset ph_dp = localize("0.5")><cfset ex_dp = localize("0.5")>
<cfset qmaxf = numberformat(qmax, fmt0g)><cfset dpmaxf = numberformat(dpmax, fmt0g)>
<cfset qrange = vmin & " – " & qmaxf & " m³/h"><cfset dprange = vmin & " – " & dpmaxf & " bar">
<cfset decshown = htmleditformat(dec)>
<cfif lang eq 1>
<cfset t_lang = "de"><cfset bodycol = "body_de"><cfset t_pdf = "-de">
<cfset t_title = "Quorvel Auslegung"><cfset t_heading = "Quorvel Ventilauswahl">
<cfset t_home = "Startseite"><cfset t_sizing = "Ventil auslegen"><cfset t_catalogue = "Katalog"><cfset t_saved = "Gespeicherte Auswahl"><cfset t_back = "Zurück">
<cfset t_welcome = "Legen Sie ein Regelventil der Baureihen Quorvel aus: Aus Durchfluss und Druckverlust ergibt sich der erforderliche Kvs-Wert, und der Katalog zeigt die passenden Ventile.">
<cfset t_example = "Beispiel: 12 m³/h bei " & ex_dp & " bar"><cfset t_datasheet = "Datenblatt (PDF)">
<cfset t_flow = "Durchfluss Q"><cfset t_dp = "Druckverlust &Delta;p"><cfset t_calc = "Berechnen"><cfset t_formula = "Kvs = Q · &radic;(1 / &Delta;p)">
<cfset t_required = "Erforderlicher Kvs-Wert"><cfset t_range = "Bereich"><cfset t_eg = "z. B.">
<cfset t_suggest = "Passende Ventile, höchstens drei je Baureihe, mit 10 bis 100 % Öffnung Kv/Kvs"><cfset t_none = "Kein Ventil im Katalog erreicht diesen Kvs-Wert. Der grösste Kvs-Wert im Katalog ist"><cfset t_toosmall = "Dieser Kvs-Wert ist für den Katalog zu klein: Auch das kleinste Ventil wäre weniger als 10 % offen. Der kleinste Kvs-Wert im Katalog ist">
<cfset t_article = "Artikel"><cfset t_price = "Preis CHF"><cfset t_stock = "Lager"><cfset t_yes = "ab Lager"><cfset t_no = "auf Bestellung"><cfset t_save = "Speichern"><cfset t_opening = "Öffnung">
<cfset t_savedok = "Die Auswahl wurde gespeichert."><cfset t_nosaved = "Noch keine Auswahl gespeichert. Legen Sie ein Ventil aus und speichern Sie es in der Ergebnisliste."><cfset t_savefail = "Die Auswahl konnte nicht gespeichert werden."><cfset t_deleted = "Die Auswahl wurde gelöscht."><cfset t_delete = "Löschen"><cfset t_date = "Datum">
<cfset t_series = "Baureihe"><cfset t_body = "Gehäuse"><cfset t_valves = "Ventile"><cfset t_tmax = "max. Temperatur">
<cfset t_e_empty = "Bitte einen Wert eingeben."><cfset t_e_sep = "Bitte mit „" & decshown & "“ als Dezimalzeichen und ohne Tausendertrennzeichen schreiben, z. B. " & ph_q & "."><cfset t_e_num = "Bitte nur eine Zahl ohne Einheit eingeben, z. B. " & ph_q & ".">
<cfset t_e_pos = "Der Wert muss grösser als null sein."><cfset t_e_range = "Ausserhalb des Bereichs: erlaubt sind">
<cfelseif lang eq 2>
<cfset t_lang = "fr"><cfset bodycol = "body_fr"><cfset t_pdf = "-fr">
<cfset t_title = "Quorvel Sélection"><cfset t_heading = "Quorvel sélection de vannes">
<cfset t_home = "Accueil"><cfset t_sizing = "Dimensionner une vanne"><cfset t_catalogue = "Catalogue"><cfset t_saved = "Sélections enregistrées"><cfset t_back = "Retour">
<cfset t_welcome = "Dimensionnez une vanne de régulation des séries Quorvel : le débit et la perte de charge donnent le Kvs nécessaire, et le catalogue montre les vannes qui conviennent.">
<cfset t_example = "Exemple : 12 m³/h à " & ex_dp & " bar"><cfset t_datasheet = "Fiche technique (PDF)">
<cfset t_flow = "Débit Q"><cfset t_dp = "Perte de charge &Delta;p"><cfset t_calc = "Calculer"><cfset t_formula = "Kvs = Q · &radic;(1 / &Delta;p)">
<cfset t_required = "Kvs nécessaire"><cfset t_range = "Plage"><cfset t_eg = "p. ex.">
<cfset t_suggest = "Vannes qui conviennent, trois au plus par série, ouvertes de 10 à 100 % Kv/Kvs"><cfset t_none = "Aucune vanne du catalogue n’atteint ce Kvs. Le plus grand Kvs du catalogue est"><cfset t_toosmall = "Ce Kvs est trop petit pour le catalogue : même la plus petite vanne serait ouverte à moins de 10 %. Le plus petit Kvs du catalogue est">
<cfset t_article = "Article"><cfset t_price = "Prix CHF"><cfset t_stock = "Stock"><cfset t_yes = "en stock"><cfset t_no = "sur commande"><cfset t_save = "Enregistrer"><cfset t_opening = "Ouverture">
<cfset t_savedok = "La sélection a été enregistrée."><cfset t_nosaved = "Aucune sélection enregistrée. Dimensionnez une vanne et enregistrez-la dans la liste des résultats."><cfset t_savefail = "La sélection n’a pas pu être enregistrée."><cfset t_deleted = "La sélection a été supprimée."><cfset t_delete = "Supprimer"><cfset t_date = "Date">
<cfset t_series = "Série"><cfset t_body = "Corps"><cfset t_valves = "Vannes"><cfset t_tmax = "température max.">
<cfset t_e_empty = "Veuillez saisir une valeur."><cfset t_e_sep = "Veuillez écrire le nombre avec « " & decshown & " » comme séparateur décimal et sans séparateur de milliers, p. ex. " & ph_q & "."><cfset t_e_num = "Veuillez saisir un nombre seul, sans unité, p. ex. " & ph_q & ".">
<cfset t_e_pos = "La valeur doit être supérieure à zéro."><cfset t_e_range = "Hors plage : valeurs admises">
<cfelseif lang eq 3>
<cfset t_lang = "it"><cfset bodycol = "body_it"><cfset t_pdf = "-it">
<cfset t_title = "Quorvel Selezione"><cfset t_heading = "Quorvel selezione valvole">
<cfset t_home = "Pagina iniziale"><cfset t_sizing = "Dimensionare una valvola"><cfset t_catalogue = "Catalogo"><cfset t_saved = "Selezioni salvate"><cfset t_back = "Indietro">
<cfset t_welcome = "Dimensionate una valvola di regolazione delle serie Quorvel: dalla portata e dalla perdita di carico risulta il Kvs necessario, e il catalogo mostra le valvole adatte.">
<cfset t_example = "Esempio: 12 m³/h a " & ex_dp & " bar"><cfset t_datasheet = "Scheda tecnica (PDF)">
<cfset t_flow = "Portata Q"><cfset t_dp = "Perdita di carico &Delta;p"><cfset t_calc = "Calcolare"><cfset t_formula = "Kvs = Q · &radic;(1 / &Delta;p)">
<cfset t_required = "Kvs necessario"><cfset t_range = "Campo"><cfset t_eg = "p. es.">
<cfset t_suggest = "Valvole adatte, al massimo tre per serie, aperte dal 10 al 100 % Kv/Kvs"><cfset t_none = "Nessuna valvola del catalogo raggiunge questo Kvs. Il Kvs più grande del catalogo è"><cfset t_toosmall = "Questo Kvs è troppo piccolo per il catalogo: anche la valvola più piccola sarebbe aperta meno del 10 %. Il Kvs più piccolo del catalogo è">
<cfset t_article = "Articolo"><cfset t_price = "Prezzo CHF"><cfset t_stock = "Magazzino"><cfset t_yes = "disponibile"><cfset t_no = "su ordinazione"><cfset t_save = "Salvare"><cfset t_opening = "Apertura">
<cfset t_savedok = "La selezione è stata salvata."><cfset t_nosaved = "Nessuna selezione salvata. Dimensionate una valvola e salvatela dall’elenco dei risultati."><cfset t_savefail = "Non è stato possibile salvare la selezione."><cfset t_deleted = "La selezione è stata eliminata."><cfset t_delete = "Eliminare"><cfset t_date = "Data">
<cfset t_series = "Serie"><cfset t_body = "Corpo"><cfset t_valves = "Valvole"><cfset t_tmax = "temperatura max.">
<cfset t_e_empty = "Inserire un valore."><cfset t_e_sep = "Scrivere il numero con «" & decshown & "» come separatore decimale e senza separatore delle migliaia, p. es. " & ph_q & "."><cfset t_e_num = "Inserire solo un numero, senza unità, p. es. " & ph_q & ".">
<cfset t_e_pos = "Il valore deve essere maggiore di zero."><cfset t_e_range = "Fuori campo: valori ammessi">
<cfelse>
<cfset t_lang = "en"><cfset bodycol = "body_en"><cfset t_pdf = "">
<cfset t_title = "Quorvel Sizer"><cfset t_heading = "Quorvel valve selection">
<cfset t_home = "Start page"><cfset t_sizing = "Size a valve"><cfset t_catalogue = "Catalogue"><cfset t_saved = "Saved selections"><cfset t_back = "Back">
<cfset t_welcome = "Size a control valve of the Quorvel series: the flow and the pressure drop give the required Kvs, and the catalogue shows the valves that fit.">
<cfset t_example = "Example: 12 m³/h at " & ex_dp & " bar"><cfset t_datasheet = "Data sheet (PDF)">
<cfset t_flow = "Flow Q"><cfset t_dp = "Pressure drop &Delta;p"><cfset t_calc = "Calculate"><cfset t_formula = "Kvs = Q · &radic;(1 / &Delta;p)">
<cfset t_required = "Required Kvs"><cfset t_range = "Range"><cfset t_eg = "e.g.">
<cfset t_suggest = "Valves that fit, at most three per series, open 10 to 100 % Kv/Kvs"><cfset t_none = "No valve in the catalogue reaches this Kvs. The largest Kvs in the catalogue is"><cfset t_toosmall = "This Kvs is too small for the catalogue: even the smallest valve would be open less than 10 %. The smallest Kvs in the catalogue is">
<cfset t_article = "Article"><cfset t_price = "Price CHF"><cfset t_stock = "Stock"><cfset t_yes = "in stock"><cfset t_no = "to order"><cfset t_save = "Save"><cfset t_opening = "Opening">
<cfset t_savedok = "The selection was saved."><cfset t_nosaved = "No selection saved yet. Size a valve and save it from the list of results."><cfset t_savefail = "The selection could not be saved."><cfset t_deleted = "The selection was deleted."><cfset t_delete = "Delete"><cfset t_date = "Date">
<cfset t_series = "Series"><cfset t_body = "Body"><cfset t_valves = "Valves"><cfset t_tmax = "max. temperature">
<cfset t_e_empty = "Please enter a value."><cfset t_e_sep = "Please write the number with “" & decshown & "” as the decimal separator and without thousands separators, e.g. " & ph_q & "."><cfset t_e_num = "Please enter a number only, without a unit, e.g. " & ph_q & ".">
<cfset t_e_pos = "The value must be greater than zero."><cfset t_e_range = "Out of range: allowed are">
</cfif>
