# Copies a client library's script from node_modules into the site without its source map line:
# the site carries no maps, and a browser's tools would ask the server for one.
#   cmake -DINPUT=... -DOUTPUT=... -P copy_script.cmake
file(READ "${INPUT}" script)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" script "${script}")
file(WRITE "${OUTPUT}" "${script}")
