# The skin command message and the per-control skin data (Windows): appends
# to SKIN_ENGINE_SOURCES and defines its own tests.
