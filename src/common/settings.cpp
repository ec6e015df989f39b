// The one DoorSettings of the run, filled by the door configuration and the league file.
#include "common/settings.h"

DoorSettings doorSettings;
