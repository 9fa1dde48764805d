# The program's own skin: generated from its description at build time.
