# skin_core: the skin tables and lookups, general helpers, gradients and the
# colour transforms; portable.
