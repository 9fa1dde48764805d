// The string tree (being written).
namespace lazytree {}  // namespace lazytree
