# Writes a C++ source defining `const unsigned char <NAME>[]` and `<NAME>_size` with
# the bytes of a text file, so the library carries the file without a Qt
# resource. Set IN, OUT and NAME (the symbol), then include() this file (or
# run it with cmake -DIN=... -DOUT=... -DNAME=... -P embedtext.cmake).
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}.tmp"
"// Generated from ${IN}; do not edit.\n#include <cstddef>\nnamespace vel::db::embedded {\nextern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_size;\nconst unsigned char ${NAME}[] = {\n    ${bytes}0x00};\nconst std::size_t ${NAME}_size = ${size};\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
