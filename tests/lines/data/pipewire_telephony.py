'''oFono's dbusmock template under the names of PipeWire's Bluetooth
telephony, which offers the same org.ofono interfaces on the session bus.'''

from dbusmock.templates.ofono import *  # noqa: F401,F403 (its methods and load)

BUS_NAME = 'org.freedesktop.PipeWire.Telephony'
MAIN_OBJ = '/org/freedesktop/PipeWire/Telephony'
MAIN_IFACE = 'org.ofono.Manager'
SYSTEM_BUS = False
