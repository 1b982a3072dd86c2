'''ModemManager's objects for tests (python3-dbusmock template): the manager,
modems with the Modem and Modem.Voice interfaces, and their calls. Every
method and its signatures come from ModemManager's own interface files
(modemmanager-dev), so a method the line calls by a wrong name or with wrong
arguments fails here as it would against ModemManager.

Parameters: "voice" the numbers of the modems with voice calls (default
[0]), "data" the numbers of modems without, "state" the modems' MMModemState
(default 8, registered).'''

import xml.etree.ElementTree as ElementTree

import dbus

import dbusmock

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

INTERFACES = '/usr/share/dbus-1/interfaces/'
MODEM = 'org.freedesktop.ModemManager1.Modem'
VOICE = 'org.freedesktop.ModemManager1.Modem.Voice'
CALL = 'org.freedesktop.ModemManager1.Call'

# MMCallState and MMCallStateReason.
DIALING, RINGING_IN, ACTIVE, TERMINATED = 1, 3, 4, 7
STARTED, ACCEPTED, ENDED = 1, 3, 4


def methods_of(interface, code):
    '''The interface file's methods as dbusmock methods: code by name, else none.'''
    root = ElementTree.parse(INTERFACES + interface + '.xml').getroot()
    methods = []
    for method in root.iter('method'):
        args = method.findall('arg')
        ins = ''.join(a.get('type') for a in args if a.get('direction', 'in') == 'in')
        outs = ''.join(a.get('type') for a in args if a.get('direction') == 'out')
        methods.append((method.get('name'), ins, outs, code.get(method.get('name'), '')))
    return methods


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, methods_of(MAIN_IFACE, {}))
    mock.AddProperty(MAIN_IFACE, 'Version', '1.20.4')
    mock.calls_made = 0
    mock.new_call = lambda modem, number, state, direction: new_call(mock, modem, number, state, direction)
    mock.change_state = change_state
    state = parameters.get('state', 8)
    for index in parameters.get('voice', [0]):
        add_modem(mock, index, True, state)
    for index in parameters.get('data', []):
        add_modem(mock, index, False, state)


def add_modem(mock, index, voice, state):
    path = f'{MAIN_OBJ}/Modem/{index}'
    enable = (f'self.Set("{MODEM}", "State", dbus.Int32(8 if args[0] else 3)); '
              f'self.EmitSignal("{MODEM}", "StateChanged", "iiu", [3, 8, 1])')
    mock.AddObject(path, MODEM, {'State': dbus.Int32(state), 'Manufacturer': 'Mock',
                                 'Model': 'Voice Modem' if voice else 'Data Modem'},
                   methods_of(MODEM, {'Enable': enable}))
    if not voice:
        return
    modem = dbusmock.mockobject.objects[path]
    main = f'objects["{MAIN_OBJ}"]'
    modem.AddProperties(VOICE, {'Calls': dbus.Array([], signature='o'), 'EmergencyOnly': False})
    modem.AddMethods(VOICE, methods_of(VOICE, {
        'CreateCall': f'ret = {main}.new_call(self.path, args[0]["number"], 0, 2)',
        'DeleteCall': f'{main}.RemoveObject(args[0]); self.EmitSignal("{VOICE}", "CallDeleted", "o", [args[0]])',
        'ListCalls': f'ret = [p for p in objects if p.startswith("{MAIN_OBJ}/Call/")]',
    }))


def new_call(mock, modem, number, state, direction):
    mock.calls_made += 1
    path = f'{MAIN_OBJ}/Call/{mock.calls_made}'
    main = f'objects["{MAIN_OBJ}"]'
    mock.AddObject(path, CALL,
                   {'State': dbus.Int32(state), 'StateReason': dbus.Int32(0),
                    'Direction': dbus.Int32(direction), 'Number': number, 'Multiparty': False,
                    'AudioPort': '', 'AudioFormat': dbus.Dictionary({}, signature='sv')},
                   methods_of(CALL, {
                       'Start': f'{main}.change_state(self, {DIALING}, {STARTED})',
                       'Accept': f'{main}.change_state(self, {ACTIVE}, {ACCEPTED})',
                       'Hangup': f'{main}.change_state(self, {TERMINATED}, {ENDED})',
                   }))
    dbusmock.mockobject.objects[modem].EmitSignal(VOICE, 'CallAdded', 'o', [path])
    return path


def change_state(call, new, reason):
    old = call.Get(CALL, 'State')
    call.Set(CALL, 'State', dbus.Int32(new))
    call.Set(CALL, 'StateReason', dbus.Int32(reason))
    call.EmitSignal(CALL, 'StateChanged', 'iiu', [dbus.Int32(old), dbus.Int32(new), dbus.UInt32(reason)])


@dbus.service.method(dbusmock.MOCK_IFACE, in_signature='os', out_signature='o')
def AddIncomingCall(self, modem, number):
    '''A call coming in on modem from number (ringing).'''
    return new_call(self, modem, number, RINGING_IN, 1)


@dbus.service.method(dbusmock.MOCK_IFACE, in_signature='oiu', out_signature='')
def SetCallState(self, call, state, reason):
    '''The network moves the call on: MMCallState and MMCallStateReason.'''
    change_state(dbusmock.mockobject.objects[call], state, reason)


@dbus.service.method(dbusmock.MOCK_IFACE, in_signature='o', out_signature='')
def RemoveModem(self, modem):
    '''The modem goes away (unplugged, or its driver gone), as ModemManager says it.'''
    interfaces = list(dbusmock.mockobject.objects[modem].props.keys())
    self.RemoveObject(modem)
    self.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesRemoved', 'oas',
                    [modem, dbus.Array(interfaces, signature='s')])
