#!/bin/sh
# The installed terminal keeps conf.ini, the version file, its error logs and
# the embedded database in /var/lib/velmorak, unless --program-folder DIR or
# VELMORAK_PROGRAM_FOLDER names another folder.
: "${VELMORAK_PROGRAM_FOLDER:=/var/lib/velmorak}"
export VELMORAK_PROGRAM_FOLDER
exec /usr/lib/velmorak/velmorak "$@"
