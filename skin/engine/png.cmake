# skin_png: the PNG reader; portable.
