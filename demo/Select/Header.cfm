<!--- The top of every page: the document title, the end of the head that the
      page's frame opened, and the page navigation. The logo, the title and the
      language links are the window's own header above the page. In: nav, the
      navigation entry of the page (home, sizing, catalogue, saved). --->
<cfparam name="nav" default="">
<cfoutput><title>#t_title#</title>
</head>
<body lang="#t_lang#">
<nav class="nav"><a href="http://Select\Index.qsp"<cfif nav eq "home"> class="current"</cfif>>#t_home#</a><a href="http://Select\Sizing.qsp"<cfif nav eq "sizing"> class="current"</cfif>>#t_sizing#</a><a href="Catalogue.qsp"<cfif nav eq "catalogue"> class="current"</cfif>>#t_catalogue#</a><a href="http://Select\Saved.qsp"<cfif nav eq "saved"> class="current"</cfif>>#t_saved#</a></nav>
<main class="page"></cfoutput>
