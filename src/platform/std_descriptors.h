// Standard input, output and error as a program started by cron or a BBS event may find them:
// closed. A data file opened then would get descriptor 1 and receive the console's text.
#pragma once

namespace platform {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed.
void ensureStandardDescriptors();

}  // namespace platform
