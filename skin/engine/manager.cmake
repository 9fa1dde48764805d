# The skin manager, its options and stored skins, the broadcasts and the list
# of skinned forms (Windows): appends to SKIN_ENGINE_SOURCES and defines its
# own tests.
