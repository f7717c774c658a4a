# Glyph table: built from a Debian console font (filled in by the text services).
