#pragma once

// The per-user runtime folder Qt keeps its sockets and locks in. A session started by su, sudo
// or ssh often has no XDG_RUNTIME_DIR, and Qt then takes a folder of its own in the temporary
// folder and warns about it at every start. The program takes the same folder (tmp/runtime-USER)
// quietly, and only when it is safe: a real folder, not a link, this user's alone (mode 0700).
// Otherwise it leaves the variable unset, and Qt's warning stands.

namespace startup {

// Sets XDG_RUNTIME_DIR when it is unset and the folder qualifies; creates the folder if missing.
void provideRuntimeFolder();

} // namespace startup
