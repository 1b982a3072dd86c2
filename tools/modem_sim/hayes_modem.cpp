#include "modem_sim/hayes_modem.h"
