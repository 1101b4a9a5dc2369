<!--- The bottom of every page. --->
<cfoutput></main>
<footer class="footer">Vantrel &middot; Quorvel &middot; <a href="Docs/Quorvel-datasheet#t_pdf#.pdf">#t_datasheet#</a></footer>
</body>
</html></cfoutput>
