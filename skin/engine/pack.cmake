# skin_pack: packed skin files and the packer; portable.
