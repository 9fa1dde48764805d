# tree_stream: the node record format and the text pieces of the string
# tree's exports, portable and tested natively; the record reader takes
# outside bytes and has a fuzz target.
qv_library(tree_stream
  SOURCES
    NodeStream.cpp
    TextExport.cpp
  LIBS tree_support)

qv_test(tree_stream_test
  SOURCES
    NodeStream_test.cpp
    TextExport_test.cpp
  LIBS tree_stream)

qv_fuzzer(tree_nodestream_fuzz SOURCES NodeStream_fuzz.cpp LIBS tree_stream)
