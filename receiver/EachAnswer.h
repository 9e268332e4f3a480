#pragma once

// The answers of a question asked once for each of several things (files to replace): the
// window's box and the command line's prompt give the same four.
enum class TEachAnswer { Yes, No, YesToAll, NoToAll };
