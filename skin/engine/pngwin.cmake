# See CMakeLists.txt for what this fragment holds.
