#!/usr/bin/env python3
"""The functions of a WebAssembly module that can reach a sleep, from its call graph.

Asyncify must instrument every function that can be on the stack when the
program sleeps (calls one of the imports that unwind), and only those: every
other one it instruments costs code and time for nothing. The call graph is
read from the module itself: direct calls; Emscripten's exception wrappers
invoke_SIG(index, ...), which call a function of the table of signature SIG;
and indirect calls, which reach functions of the table of their signature,
told apart by where the called slot comes from:
  - a constant, a parameter that callers pass constants to, the word at a
    fixed address: just those functions (and what the program stores through
    pointers, for a fixed address);
  - the word at offset K of the block that a word read from memory or a
    parameter points to (a virtual call reads the object's vtable so): the
    functions at offset K of the vtables, and those the code hands on;
  - anything else: every function the code hands on, and the virtual ones.
A function the code hands on is one whose slot it keeps in memory, passes to
an import or leaves in a place the scan does not follow, or one in the data
outside vtables. Which constants and words are slots, and not numbers that
equal one, comes from a second link of the same program with its table
shifted (--shifted).

The analysis rests on these assumptions:
  - a pointer into a vtable that memory or a parameter holds points to its
    first function, as an object's vtable pointer does (the code reads other
    words of a vtable only at offsets it computes, which count as anything);
  - the C and C++ libraries call the program's functions only through
    pointers that the program handed them, as parameters (a comparison, a
    destructor), so that their calls of a function of unknown origin and
    the handlers they keep at fixed addresses reach none of the program's.

  asyncify_sleepers.py list MODULE OUT --imports A,B --ours FILE --shifted SHIFTED
                       [--drop-callers-of NAME]
      writes the names of the functions that can reach one of the imports A, B
      (MODULE needs its name section), one a line, for -sASYNCIFY_ONLY=@OUT;
      FILE names the program's own functions (the rest are the libraries');
      SHIFTED is MODULE linked with one function more at the start of its
      table; --drop-callers-of leaves out the direct callers of the import
      NAME (a broken list, to prove that check finds it).
  asyncify_sleepers.py check MODULE --imports A,B --ours FILE --names NAMED_MODULE
                       --shifted SHIFTED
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

    def leb(self, signed):
        result = shift = 0
        while True:
            x = self.byte()
            result |= (x & 0x7F) << shift
            shift += 7
            if x < 0x80:
                if signed and x & 0x40:
                    result -= 1 << shift
                return result

    def u(self):
        return self.leb(False)

    def s(self):
        return self.leb(True)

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
        # Which constants of each function (by their order in its code) and
        # which words of the data are slots of functions (pointers_by);
        # None: every one that equals a slot.
        self.pointer_consts = None
        self.pointer_words = None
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

        # Emscripten shortens the names of the imports when it optimizes for
        # size; the name section keeps them (legalized ones with a prefix).
        self.imports = [(re.sub(r'^legalimport\$', '', self.names.get(i, field)), ty)
                        for i, (field, ty) in enumerate(self.imports)]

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
        code, end, nparams = self.code_of(f)
        # First what each local is set to: a local that every set gives a
        # value of the same form (a constant, a parameter, a word loaded from
        # a fixed address or from what another such local holds) holds a value
        # of that form wherever it is read; a parameter never set holds what
        # the caller passed. The forms of locals that are set from other locals
        # settle in a few passes; where they do not, only the parameters are
        # known.
        params = {x: (PARAM, x) for x in range(nparams)}
        known = params
        for _ in range(8):
            sets = {}
            self.walk(f, code, end, nparams, known, sets, Facts())
            found = {x: v for x, v in sets.items() if v is not None and x >= nparams}
            found.update({x: v for x, v in params.items() if x not in sets})
            if found == known:
                break
            known = found
        else:
            known = {x: v for x, v in params.items() if x not in sets}
        facts = Facts()
        self.walk(f, code, end, nparams, known, None, facts)
        self.facts[f] = facts
        return facts

    def code_of(self, f):
        """Where f's instructions start and end, and its parameter count."""
        start, end = self.bodies[f - len(self.imports)]
        r = Reader(self.data, start, end)
        for _ in range(r.u()):
            r.u()
            r.byte()
        return r.i, end, len(self.type_of(f)[0])

    def constants(self, f):
        """The i32 constants of f's code, in order, and its opcodes."""
        code, end, nparams = self.code_of(f)
        facts = Facts()
        self.walk(f, code, end, nparams, {}, None, facts)
        return facts.consts, facts.ops

    def words(self):
        """Address -> word of each aligned word of the data."""
        got = {}
        for base, seg in self.segments:
            for x in range(-base % 4, len(seg) - 3, 4):
                got[base + x] = int.from_bytes(seg[x:x + 4], 'little', signed=True)
        return got

    def pointers_by(self, shifted):
        """Tells the slots of functions in the code and data apart from
        numbers that equal one, by the same program linked with one function
        more at the start of its table (SHIFTED, a Module): there each
        function's slot is another number, so that a constant or word that
        names a function of the same name in both is a slot, and one that
        names different functions is a number. A function with no namesake
        of the same code there keeps every constant that equals a slot."""
        def plain(module, f):
            return plain_name(module.name_of(f))

        alike = {}
        for g in shifted.names:
            if g >= len(shifted.imports):
                alike.setdefault(plain(shifted, g), []).append(g)

        def same(a, b):
            fa, fb = self.slots.get(a), shifted.slots.get(b)
            return fa is not None and fb is not None and plain(self, fa) == plain(shifted, fb)

        n = len(self.imports)
        self.pointer_consts = {}
        for f in range(n, n + len(self.funcs)):
            # The function of the same name there with the same code; of
            # several such, a constant that is a slot in any of them.
            mine, ops = self.constants(f)
            got = None
            for g in alike.get(plain(self, f), []):
                theirs, their_ops = shifted.constants(g)
                if their_ops == ops:
                    got = (got or set()) | {k for k, (a, b) in enumerate(zip(mine, theirs)) if same(a, b)}
            if got is not None:
                self.pointer_consts[f] = got
        theirs = shifted.words()
        self.pointer_words = {at for at, w in self.words().items()
                              if w in self.slots and (at not in theirs or same(w, theirs[at]))}

    def is_pointer(self, f, k, c):
        """Whether the k-th constant of f's code, c, is a function's slot."""
        if c not in self.slots:
            return False
        if self.pointer_consts is None or f not in self.pointer_consts:
            return True
        return k in self.pointer_consts[f]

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
        # A block, loop or if: the stack's height at its start, its results,
        # the values an if's else starts with, what the locals held at the
        # if, and what they hold on each branch to its end.
        frames = [Frame(0, len(self.type_of(f)[1]))]
        cur = {}  # what the locals hold here, where that is known
        live = True  # whether this place can be reached

        def slot(v):
            if isinstance(v, tuple) and v[0] == FUNC:
                return v[1]
            return None

        def escape(vals):
            for v in vals:
                g = slot(v)
                if g is not None:
                    facts.escaped.add(g)
                elif isinstance(v, tuple) and v[0] == PARAM:
                    facts.param_escapes.add(v[1])

        def pop():
            if len(stack) > frames[-1].height:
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
            # Where a called function comes from: a parameter; the word at a
            # fixed address; the word at one of the offsets K of the block
            # that a word read from memory or a parameter points to ('vt': so
            # a virtual call reads the object's vtable, and a call through a
            # member of this); None for anything else (as a word at a place
            # computed some other way).
            if isinstance(v, tuple) and v[0] == PARAM:
                return ('param', v[1])
            if isinstance(v, tuple) and v[0] == LOAD and isinstance(v[2], tuple):
                inner = v[2]
                if inner[0] == CONST:
                    return ('addr', inner[1] + v[1])
                if inner[0] in (LOAD, PARAM):
                    return ('vt', frozenset({v[1]}))
                if inner[0] == PLUS and isinstance(inner[1], tuple) and inner[1][0] in (LOAD, PARAM):
                    return ('vt', frozenset(v[1] + k for k in inner[2]))
            return None

        def call_args(callee, args):
            for i, v in enumerate(args):
                g = slot(v)
                if g is not None:
                    facts.const_args.append((callee, i, g))
                elif isinstance(v, tuple) and v[0] == PARAM:
                    facts.param_pass.append((v[1], callee, i))

        def branch(depth):
            target = frames[-1 - depth]
            if live and not target.loop:
                target.incoming.append(dict(cur))

        def note_set(x, v):
            if sets is None:
                return
            v = form(v)
            if x in sets:
                sets[x] = join(sets[x], v)
            else:
                sets[x] = v

        while r.i < end:
            op = r.byte()
            facts.ops.append(op)
            if op in (0x02, 0x03):
                p, res = self.blocktype(r)
                vals = pops(p)
                if op == 0x03:
                    # A loop's start is reached again from its end, with the
                    # values its body set.
                    cur.clear()
                frames.append(Frame(len(stack), res, loop=op == 0x03))
                stack.extend(vals)
            elif op == 0x04:
                p, res = self.blocktype(r)
                pop()
                vals = pops(p)
                frames.append(Frame(len(stack), res, vals, dict(cur)))
                stack.extend(vals)
            elif op == 0x05:
                fr = frames[-1]
                cut(fr.height)
                stack.extend(fr.else_vals)
                if live:
                    fr.incoming.append(dict(cur))
                cur, live = dict(fr.at_if), True
                fr.at_if = None
            elif op == 0x0B:
                fr = frames.pop()
                cut(fr.height)
                push(fr.results)
                if not frames:
                    break
                if not fr.loop:
                    # Here the paths through the block meet.
                    paths = fr.incoming + ([cur] if live else []) + \
                        ([fr.at_if] if fr.at_if is not None else [])
                    live = bool(paths)
                    cur = meet(paths)
            elif op in (0x0C, 0x0F, 0x00):
                if op == 0x0C:
                    branch(r.u())
                cut(frames[-1].height)
                live = False
            elif op == 0x0D:
                branch(r.u())
                pop()
                escape(stack[frames[-1].height:])
            elif op == 0x0E:
                for _ in range(r.u() + 1):
                    branch(r.u())
                pop()
                cut(frames[-1].height)
                live = False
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
                    cut(frames[-1].height)
                    live = False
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
                    cut(frames[-1].height)
                    live = False
            elif op == 0x1A:
                pop()
            elif op in (0x1B, 0x1C):
                if op == 0x1C:
                    for _ in range(r.u()):
                        r.byte()
                vals = pops(3)
                escape(vals[:2])
                push(1, join(vals[0], vals[1]))
            elif op == 0x20:
                x = r.u()
                push(1, cur[x] if x in cur else known.get(x))
            elif op in (0x21, 0x22):
                x = r.u()
                v = pop()
                note_set(x, v)
                cur[x] = form(v)
                if op == 0x22:
                    push(1, v)
            elif op == 0x23:
                facts.globals_read.add(r.u())
                push(1)
            elif op == 0x24:
                g, v = r.u(), pop()
                if isinstance(v, tuple) and v[0] in (CONST, FUNC):
                    facts.globals_set.add((g, v[-1]))
                escape([v])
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
                c = r.s()
                k = len(facts.consts)
                facts.consts.append(c)
                if self.is_pointer(f, k, c):
                    push(1, (FUNC, self.slots[c], c))
                else:
                    push(1, (CONST, c))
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
                a, b = pops(2)
                push(1, arith(op, a, b))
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
        def library(f):
            """True for a function of the libraries, None when it is not known."""
            if ours is None:
                return None
            return plain_name(self.names.get(f, '')) not in ours

        for f, fa in facts.items():
            if library(f):
                fa.indirect = {(ty, where) for ty, where in fa.indirect if where is not None}
        # Where functions are kept: in the data (vtables, tables of
        # functions), at fixed addresses, in parameters, anywhere else.
        at_offset = {}  # virtual function -> its offsets in the vtables
        word_at = {}    # address -> the function whose slot the data holds there
        in_tables = set()  # functions in the data outside vtables
        lo = min((b for b, _ in self.segments), default=0)
        hi = max((b + len(d) for b, d in self.segments), default=0)
        # Memory the segments leave out holds zeros.
        mem = self.words()
        held = sorted(at for at, w in mem.items()
                      if w in self.slots and (self.pointer_words is None or at in self.pointer_words))
        for at in held:
            word_at[at] = self.slots[mem[at]]
        i = 0
        while i < len(held):
            j = i + 1
            while j < len(held) and held[j] == held[j - 1] + 4:
                j += 1
            run = held[i:j]
            # A vtable: the offset to the top of the object (0 or less)
            # and the type's information (an address in the data) before
            # the functions.
            if mem.get(run[0] - 8, 0) <= 0 and lo <= mem.get(run[0] - 4, 0) < hi:
                for at in run:
                    at_offset.setdefault(word_at[at], set()).add(at - run[0])
            else:
                in_tables.update(word_at[at] for at in run)
            i = j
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
        # What the code hands to an import (JavaScript, which may call it)
        # is kept anywhere.
        for (callee, _), got in in_param.items():
            if callee < n:
                anywhere |= got
        # A parameter of a function that is called indirectly (or exported)
        # may get anything.
        for f in defined:
            if f in self.table or f in self.exports.values():
                for x in range(len(self.type_of(f)[0])):
                    in_param.pop((f, x), None)
        # The functions whose slots a call of unknown origin may get: those
        # the code keeps in memory or hands on, those in the data outside
        # vtables (handed_on), and the virtual functions, which a pointer
        # read from a vtable reaches. A function that the code only calls
        # through its constant slot is not among them.
        handed_on = anywhere | in_tables
        for got in at_addr.values():
            handed_on |= got
        by_type = {}
        for f in handed_on | set(at_offset):
            by_type.setdefault(self.type_of(f), set()).add(f)

        def reached(f, ty, where):
            every = by_type.get(ty, set())
            if where is None:
                return every
            kind, k = where
            if kind == 'vt':
                # The word at offset K of a vtable (a pointer into a vtable
                # that memory or a parameter holds points to its first
                # function, as an object's vtable pointer does: nothing
                # stores or passes on one to the middle of it), or of other
                # memory, which holds only functions handed on.
                return {g for g in every if k & at_offset.get(g, set()) or g in handed_on}
            if kind == 'addr':
                # The word at a fixed address: what the code and the data put
                # there, or, for the program's own code, what it stores
                # through pointers. The libraries' own words at fixed
                # addresses (a handler, a list to run at exit) hold only what
                # the program handed them, which reaches them as a parameter.
                got = set(at_addr.get(k, set()))
                if not library(f):
                    got |= anywhere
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


def plain_name(name):
    """A function's name without the number after it by which the linkers
    tell functions of the same name apart (".1", "_661")."""
    return re.sub(r'[._][0-9]+$', '', name)


def numbers(v):
    """The numbers that v may be, if it is one of a few known constants."""
    if isinstance(v, tuple) and v[0] == CONST:
        return {v[1]}
    if isinstance(v, tuple) and v[0] == CONSTS:
        return set(v[1])
    return None


def of_numbers(got):
    if got is None or len(got) > 16:
        return None
    if len(got) == 1:
        return (CONST, next(iter(got)))
    return (CONSTS, frozenset(got))


def join(a, b):
    """What a value that is a or b is known to be."""
    if a == b:
        return a
    na, nb = numbers(a), numbers(b)
    if na is not None and nb is not None:
        return of_numbers(na | nb)
    return None


def arith(op, a, b):
    """The result of the i32 operation op (add, mul or shl) on a and b: a
    few known numbers, or a pointer read from memory (or a parameter) plus a
    few known numbers."""
    na, nb = numbers(a), numbers(b)
    if na is not None and nb is not None and op in (0x6A, 0x6C, 0x74):
        f = {0x6A: lambda x, y: x + y, 0x6C: lambda x, y: x * y,
             0x74: lambda x, y: x << (y & 31)}[op]
        return of_numbers({(f(x, y) + 2**31) % 2**32 - 2**31 for x in na for y in nb})
    if op == 0x6A:
        for base, more in ((a, nb), (b, na)):
            if more is not None and isinstance(base, tuple) and base[0] in (LOAD, PARAM):
                return (PLUS, base, frozenset(more))
    return None


def form(v, depth=4):
    """v cut to the depth at which the calls are told apart; None for a
    value of no known form."""
    if not isinstance(v, tuple):
        return None
    if v[0] == LOAD:
        return (LOAD, v[1], form(v[2], depth - 1) if depth > 1 else None)
    if v[0] == PLUS:
        base = form(v[1], depth - 1) if depth > 1 else None
        return (PLUS, base, v[2]) if base is not None else None
    return v


class Frame:
    def __init__(self, height, results, else_vals=(), at_if=None, loop=False):
        self.height = height
        self.results = results
        self.else_vals = else_vals
        self.at_if = at_if
        self.loop = loop
        self.incoming = []


def meet(paths):
    """What the locals hold where the paths meet: what they hold on each."""
    if not paths:
        return {}
    got = dict(paths[0])
    for other in paths[1:]:
        for x in list(got):
            v = join(got[x], other[x]) if x in other else None
            if v is None:
                del got[x]
            else:
                got[x] = v
    return got


class Facts:
    """What one function's code does with functions."""

    def __init__(self):
        self.calls = set()         # called directly, or through a known slot
        self.indirect = set()      # (type, where the callee comes from) of the other calls
        self.globals_read = set()
        self.globals_set = set()   # (global, constant) it sets
        self.stored = []           # (fixed address or None, function) stored to memory
        self.const_args = []       # (callee, argument, function) passed in a call
        self.param_pass = []       # (parameter, callee, argument) passed on
        self.param_stored = []     # (parameter, fixed address or None) stored to memory
        self.param_escapes = set() # parameters kept some other way
        self.escaped = set()       # functions kept some other way
        self.consts = []           # the i32 constants, in order
        self.ops = bytearray()     # the opcodes, in order


# The forms of values: a constant number, one of a few numbers, a
# function's slot, a word loaded from offset K of a value, a parameter, a
# pointer plus one of a few numbers.
CONST, CONSTS, FUNC, LOAD, PARAM, PLUS = 'c', 'cs', 'fn', 'ld', 'p', '+'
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
    p.add_argument('--shifted')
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
        if a.shifted:
            m.pointers_by(Module(a.shifted))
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
    # instrumented function reads Asyncify's state around each call that may
    # unwind: the global that one exported function (asyncify_start_unwind)
    # sets to 1 and another (asyncify_start_rewind) to 2; newer Emscriptens
    # name neither.
    if a.names is None or not m.names:
        sys.exit('asyncify_sleepers: check needs the program with names and --names')
    named = Module(a.names)
    if a.shifted:
        named.pointers_by(Module(a.shifted))
    sleepers, _ = named.sleepers(imports, ours)
    exported = [m.scan(f).globals_set for f in set(m.exports.values()) if f >= len(m.imports)]
    state = {g for s in exported for g, v in s if v == 1} & \
        {g for s in exported for g, v in s if v == 2}
    if not state:
        sys.exit(f'asyncify_sleepers: {a.module} is not instrumented by Asyncify')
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
