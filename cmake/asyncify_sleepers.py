#!/usr/bin/env python3
"""The functions of a WebAssembly module that can reach a sleep, from its call graph.

Asyncify must instrument every function that can be on the stack when the
program sleeps (calls one of the imports that unwind), and only those: every
other one it instruments costs code and time for nothing. The call graph is
read from the module itself: direct calls; indirect calls, which reach the
functions of the table of the same signature; and Emscripten's exception
wrappers invoke_SIG(index, ...), which call a function of the table of
signature SIG.

  asyncify_sleepers.py list MODULE OUT --imports A,B --ours FILE [--drop-callers-of NAME]
      writes the names of the functions that can reach one of the imports A, B
      (MODULE needs its name section), one a line, for -sASYNCIFY_ONLY=@OUT;
      FILE names the program's own functions (the rest are the libraries');
      --drop-callers-of leaves out the direct callers of the import NAME (a
      broken list, to prove that check finds it).
  asyncify_sleepers.py check MODULE --imports A,B --ours FILE --names NAMED_MODULE
      fails, naming them, when a function of MODULE (the program as built)
      that can reach one of the imports is not instrumented; NAMED_MODULE
      (the module list read, linked the same way with names) gives the names.
"""
import argparse
import re
import sys


class Reader:
    def __init__(self, data, at=0, end=None):
        self.b = data
        self.i = at
        self.end = len(data) if end is None else end

    def byte(self):
        v = self.b[self.i]
        self.i += 1
        return v

    def u(self):
        result = shift = 0
        while True:
            x = self.byte()
            result |= (x & 0x7F) << shift
            shift += 7
            if x < 0x80:
                return result

    def s(self):
        result = shift = 0
        while True:
            x = self.byte()
            result |= (x & 0x7F) << shift
            shift += 7
            if x < 0x80:
                if x & 0x40:
                    result -= 1 << shift
                return result

    def name(self):
        n = self.u()
        v = self.b[self.i:self.i + n].decode('utf-8', 'replace')
        self.i += n
        return v

    def skip(self, n):
        self.i += n


VALTYPE = {0x7F: 'i', 0x7E: 'j', 0x7D: 'f', 0x7C: 'd', 0x7B: 'v128', 0x70: 'funcref', 0x6F: 'externref'}


def limits(r):
    flag = r.byte()
    r.u()
    if flag & 1:
        r.u()


def const_expr(r):
    """Skips an initialiser expression; the function it names with ref.func, if any."""
    funcs = []
    while True:
        op = r.byte()
        if op == 0x0B:
            return funcs
        if op in (0x41, 0x42):
            r.s()
        elif op == 0x43:
            r.skip(4)
        elif op == 0x44:
            r.skip(8)
        elif op == 0x23:
            r.u()
        elif op == 0xD0:
            r.byte()
        elif op == 0xD2:
            funcs.append(r.u())
        else:
            raise ValueError(f'unknown opcode 0x{op:02x} in an initialiser')


class Module:
    def __init__(self, path):
        data = open(path, 'rb').read()
        if data[:4] != b'\0asm':
            raise ValueError(f'{path}: not a WebAssembly module')
        self.types = []      # (params, results) as letter strings
        self.imports = []    # (name, type index) of the imported functions
        self.funcs = []      # type index of each defined function
        self.table = set()   # function indices in the table
        self.slots = {}      # table slot -> function index, where the segments say
        self.segments = []   # (address, bytes) of the data segments
        self.facts = {}
        self.exports = {}    # exported function name -> index
        self.names = {}      # function index -> name
        self.bodies = []     # (start, end) of each defined function's code
        self.data = data
        r = Reader(data, 8)
        while r.i < len(data):
            sid = r.byte()
            size = r.u()
            end = r.i + size
            s = Reader(data, r.i, end)
            if sid == 1:
                for _ in range(s.u()):
                    if s.byte() != 0x60:
                        raise ValueError('unknown type form')
                    params = ''.join(VALTYPE[s.byte()] for _ in range(s.u()))
                    results = ''.join(VALTYPE[s.byte()] for _ in range(s.u()))
                    self.types.append((params, results))
            elif sid == 2:
                for _ in range(s.u()):
                    s.name()
                    field = s.name()
                    kind = s.byte()
                    if kind == 0:
                        self.imports.append((field, s.u()))
                    elif kind == 1:
                        s.byte()
                        limits(s)
                    elif kind == 2:
                        limits(s)
                    elif kind == 3:
                        s.byte()
                        s.byte()
                    else:
                        s.u()  # a tag
            elif sid == 3:
                self.funcs = [s.u() for _ in range(s.u())]
            elif sid == 7:
                for _ in range(s.u()):
                    field = s.name()
                    kind = s.byte()
                    index = s.u()
                    if kind == 0:
                        self.exports[field] = index
            elif sid == 9:
                for _ in range(s.u()):
                    flag = s.u()
                    if flag in (2, 6):
                        s.u()  # table index
                    base = None
                    if flag in (0, 2, 4, 6):
                        offset = Reader(s.b, s.i, end)
                        if offset.byte() == 0x41:
                            base = offset.s()
                        const_expr(s)
                    if flag in (1, 2, 3, 5, 6, 7):
                        s.byte()  # element kind or reference type
                    count = s.u()
                    for k in range(count):
                        fs = [s.u()] if flag < 4 else const_expr(s)
                        self.table.update(fs)
                        if base is not None and fs:
                            self.slots[base + k] = fs[0]
            elif sid == 11:
                for _ in range(s.u()):
                    flag = s.u()
                    base = None
                    if flag == 2:
                        s.u()
                    if flag in (0, 2):
                        offset = Reader(s.b, s.i, end)
                        if offset.byte() == 0x41:
                            base = offset.s()
                        const_expr(s)
                    n = s.u()
                    if base is not None:
                        self.segments.append((base, data[s.i:s.i + n]))
                    s.skip(n)
            elif sid == 10:
                for _ in range(s.u()):
                    n = s.u()
                    self.bodies.append((s.i, s.i + n))
                    s.skip(n)
            elif sid == 0:
                if s.name() == 'name':
                    while s.i < end:
                        sub = s.byte()
                        n = s.u()
                        if sub == 1:
                            t = Reader(data, s.i, s.i + n)
                            for _ in range(t.u()):
                                index = t.u()
                                self.names[index] = t.name()
                        s.skip(n)
            r.i = end

    def type_of(self, f):
        n = len(self.imports)
        return self.types[self.imports[f][1] if f < n else self.funcs[f - n]]

    def name_of(self, f):
        if f < len(self.imports):
            return self.imports[f][0]
        return self.names.get(f, f'function #{f}')

    def scan(self, f):
        """What f's code does with functions: see Facts."""
        if f in self.facts:
            return self.facts[f]
        n = len(self.imports)
        nparams = len(self.type_of(f)[0])
        start, end = self.bodies[f - n]
        r = Reader(self.data, start, end)
        for _ in range(r.u()):
            r.u()
            r.byte()
        code = r.i
        # First what each local is set to: a local that only ever gets one
        # constant, or only words loaded from offset 0, holds that wherever it
        # is read; a parameter never set holds what the caller passed.
        sets = {}
        self.walk(f, code, end, nparams, {}, sets, Facts())
        known = {x: v for x, v in sets.items() if v is not None and x >= nparams}
        for x in range(nparams):
            if x not in sets:
                known[x] = (PARAM, x)
        facts = Facts()
        self.walk(f, code, end, nparams, known, None, facts)
        self.facts[f] = facts
        return facts

    def blocktype(self, r):
        bt = r.b[r.i]
        if bt == 0x40:
            r.i += 1
            return 0, 0
        if bt in VALTYPE:
            r.i += 1
            return 0, 1
        p, res = self.types[r.s()]
        return len(p), len(res)

    def walk(self, f, start, end, nparams, known, sets, facts):
        """One pass over f's code with its value stack; sets (first pass)
        collects what each local is set to, facts (second pass) what the code
        does with functions."""
        r = Reader(self.data, start, end)
        stack = []
        frames = [[0, len(self.type_of(f)[1])]]

        def slot(v):
            if isinstance(v, tuple) and v[0] == CONST and v[1] in self.slots:
                return self.slots[v[1]]
            return None

        def escape(vals):
            for v in vals:
                g = slot(v)
                if g is not None:
                    facts.escaped.add(g)
                elif isinstance(v, tuple) and v[0] == PARAM:
                    facts.param_escapes.add(v[1])

        def pop():
            if len(stack) > frames[-1][0]:
                return stack.pop()
            return None

        def pops(k):
            vals = [pop() for _ in range(k)]
            vals.reverse()
            return vals

        def push(k, v=None):
            stack.extend([v] * k)

        def cut(h):
            escape(stack[h:])
            del stack[h:]

        def pattern(v):
            # Where a called function comes from: a vtable's word at offset K
            # (the object's word at offset 0 points to the vtable), the word
            # at a fixed address, or a parameter.
            if isinstance(v, tuple) and v[0] == PARAM:
                return ('param', v[1])
            if isinstance(v, tuple) and v[0] == LOAD:
                inner = v[2]
                if isinstance(inner, tuple) and inner[0] == LOAD and inner[1] == 0:
                    return ('vt', v[1])
                if isinstance(inner, tuple) and inner[0] == CONST:
                    return ('addr', inner[1] + v[1])
            return None

        def call_args(callee, args):
            for i, v in enumerate(args):
                g = slot(v)
                if g is not None:
                    facts.const_args.append((callee, i, g))
                elif isinstance(v, tuple) and v[0] == PARAM:
                    facts.param_pass.append((v[1], callee, i))

        def note_set(x, v):
            if sets is None:
                return
            if isinstance(v, tuple) and v[0] == LOAD and v[1] == 0:
                v = (LOAD, 0, None)
            elif not (isinstance(v, tuple) and v[0] == CONST):
                v = None
            if x in sets and sets[x] != v:
                sets[x] = None
            else:
                sets.setdefault(x, v)

        while r.i < end:
            op = r.byte()
            if op in (0x02, 0x03):
                p, res = self.blocktype(r)
                vals = pops(p)
                frames.append([len(stack), res])
                stack.extend(vals)
            elif op == 0x04:
                p, res = self.blocktype(r)
                pop()
                vals = pops(p)
                frames.append([len(stack), res, vals])
                stack.extend(vals)
            elif op == 0x05:
                fr = frames[-1]
                cut(fr[0])
                stack.extend(fr[2] if len(fr) > 2 else [])
            elif op == 0x0B:
                fr = frames.pop()
                cut(fr[0])
                push(fr[1])
                if not frames:
                    break
            elif op in (0x0C, 0x0F, 0x00):
                if op == 0x0C:
                    r.u()
                cut(frames[-1][0])
            elif op == 0x0D:
                r.u()
                pop()
                escape(stack[frames[-1][0]:])
            elif op == 0x0E:
                for _ in range(r.u() + 1):
                    r.u()
                pop()
                cut(frames[-1][0])
            elif op == 0x01:
                pass
            elif op in (0x10, 0x12):
                c = r.u()
                ps, res = self.type_of(c)
                args = pops(len(ps))
                facts.calls.add(c)
                if c < len(self.imports) and self.imports[c][0].startswith('invoke_'):
                    sig = self.imports[c][0][len('invoke_'):]
                    ty = (sig[1:], '' if sig[0] == 'v' else sig[0])
                    callee = args[0] if args else None
                    g = slot(callee)
                    if g is not None:
                        facts.calls.add(g)
                        call_args(g, args[1:])
                    else:
                        facts.indirect.add((ty, pattern(callee)))
                        escape(args[1:])
                else:
                    call_args(c, args)
                push(len(res))
                if op == 0x12:
                    cut(frames[-1][0])
            elif op in (0x11, 0x13):
                ty = self.types[r.u()]
                r.u()
                callee = pop()
                args = pops(len(ty[0]))
                g = slot(callee)
                if g is not None:
                    facts.calls.add(g)
                    call_args(g, args)
                else:
                    facts.indirect.add((ty, pattern(callee)))
                    escape(args)
                push(len(ty[1]))
                if op == 0x13:
                    cut(frames[-1][0])
            elif op == 0x1A:
                pop()
            elif op in (0x1B, 0x1C):
                if op == 0x1C:
                    for _ in range(r.u()):
                        r.byte()
                vals = pops(3)
                escape(vals[:2])
                push(1)
            elif op == 0x20:
                push(1, known.get(r.u()))
            elif op in (0x21, 0x22):
                x = r.u()
                v = pop()
                note_set(x, v)
                if op == 0x22:
                    push(1, v)
            elif op == 0x23:
                facts.globals_read.add(r.u())
                push(1)
            elif op == 0x24:
                r.u()
                escape([pop()])
            elif op == 0x25:
                r.u()
                pop()
                push(1)
            elif op == 0x26:
                r.u()
                escape(pops(2))
            elif 0x28 <= op <= 0x35:
                r.u()
                offset = r.u()
                v = pop()
                push(1, (LOAD, offset, v) if op == 0x28 else None)
            elif 0x36 <= op <= 0x3E:
                r.u()
                offset = r.u()
                value = pop()
                addr = pop()
                at = addr[1] + offset if isinstance(addr, tuple) and addr[0] == CONST else None
                g = slot(value)
                if g is not None:
                    facts.stored.append((at, g))
                elif isinstance(value, tuple) and value[0] == PARAM:
                    facts.param_stored.append((value[1], at))
            elif op == 0x3F:
                r.byte()
                push(1)
            elif op == 0x40:
                r.byte()
                pop()
                push(1)
            elif op == 0x41:
                push(1, (CONST, r.s()))
            elif op == 0x42:
                r.s()
                push(1)
            elif op in (0x43, 0x44):
                r.skip(4 if op == 0x43 else 8)
                push(1)
            elif op in UNARY:
                pop()
                push(1)
            elif op in BINARY:
                pops(2)
                push(1)
            elif op == 0xD0:
                r.byte()
                push(1)
            elif op == 0xD1:
                pop()
                push(1)
            elif op == 0xD2:
                facts.escaped.add(r.u())
                push(1)
            elif op == 0xFC:
                sub = r.u()
                if sub <= 7:
                    pop()
                    push(1)
                elif sub in (8, 12, 14):
                    r.u()
                    r.u()
                    pops(3)
                elif sub in (9, 13):
                    r.u()
                elif sub in (10, 11):
                    r.u()
                    if sub == 10:
                        r.u()
                    pops(3)
                elif sub == 15:
                    r.u()
                    escape(pops(2))
                    push(1)
                elif sub == 16:
                    r.u()
                    push(1)
                elif sub == 17:
                    r.u()
                    escape(pops(3))
                else:
                    raise ValueError(f'unknown opcode 0xfc {sub}')
            else:
                raise ValueError(f'{self.name_of(f)}: unknown opcode 0x{op:02x}')

    def sleepers(self, sleep_imports, ours=None):
        """The defined functions that can reach one of the named imports, and
        for each function the functions that may call it. ours: the names of
        the program's own functions; the others (the C and C++ libraries')
        call the program's functions only through pointers that it handed
        them, so that their calls of a function of unknown origin are left
        out."""
        n = len(self.imports)
        defined = range(n, n + len(self.funcs))
        facts = {f: self.scan(f) for f in defined}
        if ours is not None:
            for f, fa in facts.items():
                if self.names.get(f, '').split('.')[0] not in ours:
                    fa.indirect = {(ty, where) for ty, where in fa.indirect if where is not None}
        # Where functions are kept: in the data (vtables, tables of
        # functions), at fixed addresses, in parameters, anywhere else.
        at_offset = {}  # virtual function -> its offsets in the vtables
        word_at = {}    # address -> the function whose slot the data holds there
        in_tables = set()  # functions in the data outside vtables
        lo = min((b for b, _ in self.segments), default=0)
        hi = max((b + len(d) for b, d in self.segments), default=0)
        for base, seg in self.segments:
            words = [int.from_bytes(seg[x:x + 4], 'little', signed=True) for x in range(0, len(seg) - 3, 4)]
            k = 0
            while k < len(words):
                if words[k] not in self.slots:
                    k += 1
                    continue
                run = k
                while k < len(words) and words[k] in self.slots:
                    word_at[base + 4 * k] = self.slots[words[k]]
                    k += 1
                # A vtable: the offset to the top of the object (0 or less)
                # and the type's information (an address in the data) before
                # the functions.
                if run >= 2 and words[run - 2] <= 0 and lo <= words[run - 1] < hi:
                    for j in range(run, k):
                        at_offset.setdefault(self.slots[words[j]], set()).add(4 * (j - run))
                else:
                    in_tables.update(self.slots[w] for w in words[run:k])
        at_addr = {}
        anywhere = set()
        in_param = {}
        for f, fa in facts.items():
            anywhere |= fa.escaped
            for at, g in fa.stored:
                if at is None:
                    anywhere.add(g)
                else:
                    at_addr.setdefault(at, set()).add(g)
            for callee, i, g in fa.const_args:
                in_param.setdefault((callee, i), set()).add(g)
        # Functions passed on from parameter to parameter, until nothing changes.
        changed = True
        while changed:
            changed = False
            for f, fa in facts.items():
                for x, callee, i in fa.param_pass:
                    got = in_param.get((f, x), set())
                    into = in_param.setdefault((callee, i), set())
                    if not got <= into:
                        into |= got
                        changed = True
        for f, fa in facts.items():
            for x in fa.param_escapes:
                anywhere |= in_param.get((f, x), set())
            for x, at in fa.param_stored:
                got = in_param.get((f, x), set())
                if at is None:
                    anywhere |= got
                else:
                    at_addr.setdefault(at, set()).update(got)
        # A parameter of a function that is called indirectly (or exported)
        # may get anything.
        for f in defined:
            if f in self.table or f in self.exports.values():
                for x in range(len(self.type_of(f)[0])):
                    in_param.pop((f, x), None)
        table_by_type = {}
        for f in self.table | anywhere:
            table_by_type.setdefault(self.type_of(f), set()).add(f)

        def reached(f, ty, where):
            every = table_by_type.get(ty, set())
            loose = {g for g in anywhere if self.type_of(g) == ty}
            # A callee of unknown origin may be a virtual function whose
            # vtable the scan did not follow (a pointer read through
            # others): every function of the type.
            if where is None:
                return every
            kind, k = where
            if kind == 'vt':
                return {g for g in every if k in at_offset.get(g, ())} | loose
            if kind == 'addr':
                got = at_addr.get(k, set()) | loose
                if k in word_at:
                    got.add(word_at[k])
                return {g for g in got if self.type_of(g) == ty}
            if (f, k) not in in_param:
                return every
            return {g for g in in_param[(f, k)] if self.type_of(g) == ty}

        callers = {}
        for f, fa in facts.items():
            targets = set(fa.calls)
            for ty, where in fa.indirect:
                targets |= reached(f, ty, where)
            for t in targets:
                callers.setdefault(t, set()).add(f)
        reach = {f for f in range(n) if self.imports[f][0] in sleep_imports}
        todo = list(reach)
        while todo:
            for c in callers.get(todo.pop(), ()):
                if c not in reach:
                    reach.add(c)
                    todo.append(c)
        return sorted(f for f in reach if f >= n), callers


class Facts:
    """What one function's code does with functions."""

    def __init__(self):
        self.calls = set()         # called directly, or through a known slot
        self.indirect = set()      # (type, where the callee comes from) of the other calls
        self.globals_read = set()
        self.stored = []           # (fixed address or None, function) stored to memory
        self.const_args = []       # (callee, argument, function) passed in a call
        self.param_pass = []       # (parameter, callee, argument) passed on
        self.param_stored = []     # (parameter, fixed address or None) stored to memory
        self.param_escapes = set() # parameters kept some other way
        self.escaped = set()       # functions kept some other way


CONST, LOAD, PARAM = 'c', 'ld', 'p'
UNARY = {0x45, 0x50} | set(range(0x67, 0x6A)) | set(range(0x79, 0x7C)) | \
    set(range(0x8B, 0x92)) | set(range(0x99, 0xA0)) | set(range(0xA7, 0xC5))
BINARY = set(range(0x46, 0x50)) | set(range(0x51, 0x67)) | set(range(0x6A, 0x79)) | \
    set(range(0x7C, 0x8B)) | set(range(0x92, 0x99)) | set(range(0xA0, 0xA7))


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('mode', choices=['list', 'check'])
    p.add_argument('module')
    p.add_argument('out', nargs='?')
    p.add_argument('--imports', required=True)
    p.add_argument('--drop-callers-of')
    p.add_argument('--names')
    p.add_argument('--ours')
    a = p.parse_args()
    imports = set(a.imports.split(','))
    m = Module(a.module)
    found = [i for i, _ in m.imports if i in imports]
    if not found:
        sys.exit(f'asyncify_sleepers: {a.module} imports none of {a.imports}')
    ours = None
    if a.ours:
        ours = {line.rstrip('\n') for line in open(a.ours)}

    if a.mode == 'list':
        sleepers, callers = m.sleepers(imports, ours)
        if a.out is None:
            sys.exit('asyncify_sleepers: list needs the file to write')
        if not m.names:
            sys.exit(f'asyncify_sleepers: {a.module} has no names (link it with --profiling-funcs)')
        drop = set()
        if a.drop_callers_of:
            target = next(i for i, (name, _) in enumerate(m.imports) if name == a.drop_callers_of)
            drop = {f for f in callers.get(target, ()) if f in m.names}
        missing = [f for f in sleepers if f not in m.names]
        if missing:
            sys.exit(f'asyncify_sleepers: {len(missing)} functions that can sleep have no name')
        # A name the linker made unique with a suffix (".1") is given as a
        # pattern: Emscripten's lists take the dot for something else.
        names = sorted({re.sub(r'\.[0-9]+$', '*', m.names[f]) for f in sleepers if f not in drop})
        with open(a.out, 'w') as out:
            out.write(''.join(n + '\n' for n in names))
        print(f'asyncify_sleepers: {len(sleepers)} of {len(m.funcs)} functions can sleep')
        return

    # The program as built (linked with names): each function that can sleep
    # by the module the list was read from must be in it, instrumented; an
    # instrumented function reads Asyncify's state (the global that
    # asyncify_get_state returns) around each call that may unwind.
    if a.names is None or not m.names:
        sys.exit('asyncify_sleepers: check needs the program with names and --names')
    named = Module(a.names)
    sleepers, _ = named.sleepers(imports, ours)
    get_state = m.exports.get('asyncify_get_state')
    if get_state is None:
        sys.exit(f'asyncify_sleepers: {a.module} is not instrumented by Asyncify')
    state = m.scan(get_state).globals_read
    by_name = {name: f for f, name in m.names.items()}
    bare = []
    for f in sleepers:
        name = named.names[f]
        g = by_name.get(name)
        if g is None:
            bare.append(f'{name} (not in {a.module})')
        elif not m.scan(g).globals_read & state:
            bare.append(name)
    if bare:
        lines = '\n  '.join(bare)
        sys.exit(f'asyncify_sleepers: {len(bare)} functions of {a.module} can reach a sleep '
                 f'({", ".join(sorted(found))}) but are not instrumented by Asyncify:\n  {lines}')
    print(f'asyncify_sleepers: all {len(sleepers)} functions that can sleep are instrumented')


if __name__ == '__main__':
    main()
