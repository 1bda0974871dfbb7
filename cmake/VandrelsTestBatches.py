#!/usr/bin/env python3
"""Groups a target's sources into batches that compile as one translation unit each.

Every test source parses GoogleTest, the standard library and the fixture writers' templates; under
the sanitizers that costs as much as its tests, so a batch of files that includes them once compiles
in a fraction of the time. Files share a batch only when that cannot change what any of them means:

- Batches are runs of neighbouring files in the program's order, so tests register, and static
  objects start, in the same order as when every file compiles alone.
- No two files of a batch may see different declarations of one name where one of them is a test
  source's own. Each file's names are read from it and from every header of the tree it includes:
  every name declared at namespace scope (anonymous namespaces included), with where it is declared.
  A name that a file declares and another file's headers or source declare otherwise would turn
  into an overload, or an ambiguity, in the batch; such files go into different batches. Reading
  more names than a compiler would only splits batches more; it never joins files that clash.
  Declarations that bring in no name of their own do not part files: a file's definition of a
  function that a header it includes declares (in the same namespace, with the same parameter
  types), its definition of a variable that such a header declares "extern" (in the same
  namespace; a static one is the file's own), a qualified name (Class::Member, defined where it
  was declared before), and the name of a namespace that several files open (one namespace).
- A source's own macros are undefined after it in the batch. A source that redefines or undefines a
  header's macro, or uses #pragma, compiles alone; one with a using-directive ends its batch.

Usage: VandrelsTestBatches.py [--check STAMP] SOURCE_ROOT OUT_DIR PROGRAM MAX_FILES SOURCES...
Writes OUT_DIR/PROGRAM_batchNNN.cpp (only when their text changes) and OUT_DIR/PROGRAM.layout, keeps
what it read of each file, by its content, in batch_names.cache.json beside OUT_DIR, and
prints, one a line, the sources the program compiles in order: a batch file, or a source that
compiles alone. With --check (at build time) it groups the sources again and fails when the layout
no longer holds, writing the new layout so that the next build configures again; else it writes
STAMP and STAMP.d, the files it read.
"""
import hashlib
import json
import os
import re
import sys

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
class compl concept const consteval constexpr constinit const_cast continue co_await co_return
co_yield decltype default delete do double dynamic_cast else enum explicit export extern false final
float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or
or_eq override private protected public register reinterpret_cast requires return short signed sizeof
static static_assert static_cast struct switch template this thread_local throw true try typedef
typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())
CLASS_KEYS = {"struct", "class", "union", "enum"}
PUNCTUATORS = ["::", "->", "...", "<<=", ">>=", "<=>", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",
               "++", "--", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="]
IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
ALIAS = "alias of "
NAMESPACE = "a namespace"
# What is cached of a file is valid for this script's reading of it only.
with open(os.path.abspath(__file__), "rb") as _script:
    READER_VERSION = hashlib.sha1(_script.read()).hexdigest()
RAW_STRING = re.compile(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(')


def strip_and_scan(text):
    """Returns the code with comments, literals and preprocessor lines blanked, and the
    preprocessor lines themselves (continuations joined)."""
    out = []
    directives = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            line = []
            while j < n:
                if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                    j += 2
                    continue
                if text[j] == "\n":
                    break
                if text.startswith("//", j):
                    while j < n and text[j] != "\n":
                        j += 1
                    break
                if text.startswith("/*", j):
                    end = text.find("*/", j + 2)
                    j = n if end < 0 else end + 2
                    line.append(" ")
                    continue
                line.append(text[j])
                j += 1
            directives.append("".join(line))
            out.append("\n")
            i = j
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if c in " \t\r\f\v":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
            continue
        m = RAW_STRING.match(text, i)
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append(' "" ')
            continue
        if c in "\"'":  # identifiers and numbers (with their digit separators) are read whole
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(' "" ')
            continue
        m = IDENT.match(text, i)
        if m:
            i = m.end()
            if not (m.group(0) in ("u8", "u", "U", "L") and i < n and text[i] in "\"'"):
                out.append(m.group(0))  # else a literal's prefix: the literal follows
            continue
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            j = i
            while j < n and (text[j].isalnum() or text[j] in "._'" or
                             (text[j] in "+-" and text[j - 1] in "eEpP" and not text[i:j].startswith("0x"))):
                j += 1
            out.append(" 0 ")
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out), directives


def tokenize(code):
    tokens = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if c.isspace():
            i += 1
            continue
        m = IDENT.match(code, i)
        if m:
            tokens.append(m.group(0))
            i = m.end()
            continue
        for p in PUNCTUATORS:
            if code.startswith(p, i):
                tokens.append(p)
                i += len(p)
                break
        else:
            tokens.append(c)
            i += 1
    return tokens


def skip_balanced(tokens, i, open_tok, close_tok):
    """From tokens[i] == open_tok, returns the index after its matching close_tok."""
    depth = 0
    n = len(tokens)
    while i < n:
        t = tokens[i]
        if t == open_tok:
            depth += 1
        elif t == close_tok:
            depth -= 1
            if depth == 0:
                return i + 1
        elif open_tok == "<" and t == ">>":
            depth -= 2
            if depth <= 0:
                return i + 1
        elif open_tok == "<" and t == "(":
            i = skip_balanced(tokens, i, "(", ")")
            continue
        i += 1
    return n


def skip_initializer(tokens, i):
    """From just after a namespace-scope '=', returns the index of the ',' or ';' that ends it."""
    n = len(tokens)
    while i < n:
        t = tokens[i]
        if t in ",;":
            return i
        if t == "(":
            i = skip_balanced(tokens, i, "(", ")")
        elif t == "[":
            i = skip_balanced(tokens, i, "[", "]")
        elif t == "{":
            i = skip_balanced(tokens, i, "{", "}")
        else:
            i += 1
    return n


def qualified(tokens, i):
    """The name at tokens[i] with the qualifiers written before it (A::B::name)."""
    parts = [tokens[i]]
    j = i - 1
    while j >= 1 and tokens[j] == "::":
        if IDENT.fullmatch(tokens[j - 1]) and tokens[j - 1] not in KEYWORDS:
            parts.insert(0, tokens[j - 1])
            j -= 2
        else:
            parts.insert(0, "?" if tokens[j - 1] == ">" else "")
            break
    return "::".join(parts)


def array_declarator(param):
    """A parameter "T (&name)[N]" or "T (*name)[N]" without its name; None for any other."""
    for k in range(len(param) - 4):
        if param[k] == "(":
            if (param[k + 1] in ("&", "*") and IDENT.fullmatch(param[k + 2]) and param[k + 2] not in KEYWORDS
                    and param[k + 3] == ")" and param[k + 4] == "["
                    and "(" not in param[k + 4:] and param[-1] == "]"):
                return param[:k + 2] + param[k + 3:]
            return None
    return None


def parameter_types(tokens):
    """A function's parameter list with the parameters' names and default arguments left out, so
    that a declaration and its definition give the same text; None where a parameter is not plainly
    a type and a name (a function pointer, an array), which never matches. A reference or pointer to
    an array, "T (&name)[N]", is its text without the name."""
    params = []
    current = []
    depth = 0
    for t in tokens + [","]:
        if t == "," and depth == 0:
            params.append(current)
            current = []
            continue
        depth += 1 if t in ("(", "[", "{", "<") else -1 if t in (")", "]", "}", ">") else 0
        depth -= 1 if t == ">>" else 0
        current.append(t)
    texts = []
    for param in params:
        if "=" in param:
            param = param[:param.index("=")]
        to_array = array_declarator(param)
        if to_array is not None:
            texts.append(" ".join(to_array))
            continue
        if any(t in ("(", "[") for t in param):
            return None
        if (len(param) > 1 and IDENT.fullmatch(param[-1]) and param[-1] not in KEYWORDS
                and param[-2] != "::" and any(t not in ("const", "volatile") for t in param[:-1])):
            param = param[:-1]
        texts.append(" ".join(param))
    return ", ".join(texts) if texts != [""] else ""


def declared_names(tokens):
    """Every name declared at namespace scope, whether a using-directive is among them, for the
    names declared as functions: the namespace and parameter types of each declaration, and for the
    names declared as variables with external linkage: the namespace of each declaration, and that of
    each declaration that is only "extern"."""
    names = set()
    aliases = {}
    functions = {}
    variables = {}  # name: namespaces of its declarations as a variable (not static)
    externs = {}  # name: namespaces of its "extern" declarations (no definition)
    others = set()  # names declared otherwise than as functions or such variables, at least once
    storage = None  # "extern" or "static" when the declaration read starts with it
    using_directive = False
    braces = []  # 'ns' for namespace and linkage braces, 'enum' for unscoped enums, else 'other'
    namespaces = []  # the name of each namespace brace open ('' when anonymous, None for linkage)
    pending_namespace = None
    namespace_names = set()
    parens = 0
    angles = 0  # unclosed '<' of template arguments in the declaration read
    pending = None  # what the next '{' opens
    n = len(tokens)
    i = 0

    def at_scope():
        return parens == 0 and all(b == "ns" for b in braces)

    while i < n:
        t = tokens[i]
        nxt = tokens[i + 1] if i + 1 < n else ""
        if at_scope() and t in (";", "{", "}"):
            storage = None
        if t in "([":
            parens += 1
        elif t in ")]":
            parens = max(0, parens - 1)
        elif t == "{":
            braces.append(pending or "other")
            if braces[-1] == "ns":
                namespaces.append(pending_namespace)
            pending = None
            pending_namespace = None
            angles = 0
        elif t == "}":
            if braces and braces.pop() == "ns" and namespaces:
                namespaces.pop()
            angles = 0
        elif braces and braces[-1] == "enum" and parens == 0 and all(b == "ns" for b in braces[:-1]):
            if IDENT.fullmatch(t) and nxt in (",", "=", "}"):
                names.add(t)
                if nxt == "=":
                    i = skip_initializer(tokens, i + 2)
                    continue
        elif not at_scope():
            pass
        elif t == ";":
            pending = None
            angles = 0
        elif t == "<" and i > 0 and IDENT.fullmatch(tokens[i - 1]) and tokens[i - 1] not in KEYWORDS:
            # A template's arguments (std::pair<u32, u32> in a return type) declare nothing.
            angles += 1
        elif t in (">", ">>") and angles:
            angles = max(0, angles - len(t))
        elif t == "namespace":
            if nxt == "=" or (i + 2 < n and tokens[i + 2] == "="):
                names.add(nxt)
                others.add(nxt)
                i = skip_initializer(tokens, i + 3)
                continue
            pending = "ns"
            j = i + 1
            while j < n and tokens[j] not in ("{", ";"):
                j += 1
            pending_namespace = "".join(tokens[i + 1:j]) if j > i + 1 else "(anonymous)"
            # Every file that opens a namespace opens the same one: its name is no declaration of
            # the file's own.
            for name in tokens[i + 1:j]:
                if IDENT.fullmatch(name) and name != "inline":
                    names.add(name)
                    namespace_names.add(name)
            i = j
            continue
        elif t == "extern" and nxt == "{":
            pending = "ns"
            pending_namespace = None
        elif t in ("extern", "static"):
            storage = t
        elif t == "typedef":
            j = i + 1
            depth = 0
            name = None
            while j < n and not (tokens[j] == ";" and depth == 0):
                tok = tokens[j]
                depth += 1 if tok in "([" else -1 if tok in ")]" else 0
                follow = tokens[j + 1] if j + 1 < n else ""
                if (name is None and IDENT.fullmatch(tok) and tok not in KEYWORDS and depth <= 1
                        and follow in (";", ")", "[")):
                    name = tok
                j += 1
            if name:
                # The same alias in two files is one declaration; another aliased type is a clash.
                aliases[name] = " ".join(tok for tok in tokens[i + 1:j] if tok != name)
            i = j
            continue
        elif t == "template" and nxt == "<":
            i = skip_balanced(tokens, i + 1, "<", ">")
            continue
        elif t == "using":
            if nxt == "namespace":
                using_directive = True
                i = skip_initializer(tokens, i + 2)
                continue
            j = i + 1
            while j < n and tokens[j] not in (";", "="):
                j += 1
            if j < n and tokens[j] == "=":
                end = skip_initializer(tokens, j + 1)
                aliases[tokens[j - 1]] = " ".join(tokens[j + 1:end])
                i = end
            else:
                if IDENT.fullmatch(tokens[j - 1]):
                    names.add(tokens[j - 1])
                    others.add(tokens[j - 1])
                i = j
            continue
        elif t in CLASS_KEYS:
            j = i + 1
            scoped = nxt in ("class", "struct")
            if scoped:
                j += 1
            while j < n and tokens[j] in ("[", "alignas"):
                j = skip_balanced(tokens, j + (1 if tokens[j] == "alignas" else 0),
                                  "(" if tokens[j] == "alignas" else "[", ")" if tokens[j] == "alignas" else "]")
            name = tokens[j] if j < n and IDENT.fullmatch(tokens[j]) else None
            after = tokens[j + 1] if name and j + 1 < n else (tokens[j] if j < n else "")
            if name and after == ";":
                i = j + 2  # a forward declaration declares nothing new
                continue
            if name and tokens[j - 1] != "::" and (j + 1 >= n or tokens[j + 1] != "::"):
                names.add(name)
                others.add(name)
            k = j + 1 if name else j
            if k < n and tokens[k] in (":", "final"):
                while k < n and tokens[k] not in ("{", ";"):
                    k += 1
            if k < n and tokens[k] == "{":
                pending = "enum" if t == "enum" and not scoped else "other"
            i = k
            continue
        elif t == "operator":
            j = i + 1
            while j < n and tokens[j] != "(":
                j += 1
            if j + 1 < n and tokens[j + 1] == ")" and i + 1 == j:
                j += 2  # operator()
                while j < n and tokens[j] != "(":
                    j += 1
            name = qualified(tokens, i).rsplit("operator", 1)[0] + "operator" + "".join(tokens[i + 1:j])
            if "::" not in name:
                names.add(name)
                others.add(name)
            i = j
            continue
        elif t == "=":
            i = skip_initializer(tokens, i + 1)
            continue
        elif t == ":" and i > 0 and tokens[i - 1] == ")":
            # A constructor's initialiser list names bases and members, not declarations.
            j = i + 1
            while j < n:
                if tokens[j] == "(":
                    j = skip_balanced(tokens, j, "(", ")")
                elif tokens[j] == "{" and (IDENT.fullmatch(tokens[j - 1]) or tokens[j - 1] == ">"):
                    j = skip_balanced(tokens, j, "{", "}")
                elif tokens[j] in ("{", ";"):
                    break
                else:
                    j += 1
            i = j
            continue
        elif IDENT.fullmatch(t) and t not in KEYWORDS and not angles and not (i > 0 and tokens[i - 1] == "~"):
            # A call at the start of a declaration has no type before it: a macro (TEST_F(...)).
            macro = nxt == "(" and (i == 0 or tokens[i - 1] in (";", "{", "}"))
            if nxt in ("(", "=", ";", "{", "[", ",", ":") and not macro:
                name = qualified(tokens, i)
                # A qualified name (Class::Member, Space::Function) is a definition of something
                # declared before: it declares no name of its own.
                if not (nxt == ":" and i + 2 < n and tokens[i + 2] == ":") and "::" not in name:
                    names.add(name)
                    if nxt == "(" and None not in namespaces:
                        end = skip_balanced(tokens, i + 1, "(", ")")
                        params = parameter_types(tokens[i + 2:end - 1])
                        if params is not None:
                            functions.setdefault(name, set()).add(("::".join(namespaces), params))
                        else:
                            others.add(name)
                    elif nxt in ("=", ";", "[", ",", "{") and None not in namespaces and storage != "static":
                        # A variable: its definition where a header declares it "extern" declares
                        # nothing new.
                        space = "::".join(namespaces)
                        variables.setdefault(name, set()).add(space)
                        if storage == "extern" and nxt != "=":
                            externs.setdefault(name, set()).add(space)
                    else:
                        others.add(name)
        i += 1
    return names, aliases, using_directive, functions, variables, externs, others, namespace_names


class Source:
    FIELDS = ("names", "aliases", "using_directive", "functions", "variables", "externs", "others",
              "namespaces", "includes", "macros", "undefines", "pragma")

    def __init__(self, text):
        code, directives = strip_and_scan(text)
        (self.names, self.aliases, self.using_directive, self.functions, self.variables,
         self.externs, self.others, self.namespaces) = declared_names(tokenize(code))
        self.includes = []
        self.macros = []
        self.undefines = False
        self.pragma = False
        for d in directives:
            m = re.match(r'\s*#\s*(\w+)\s*(.*)', d)
            if not m:
                continue
            word, rest = m.group(1), m.group(2)
            if word == "include":
                q = re.match(r'"([^"]+)"', rest)
                if q:
                    self.includes.append(q.group(1))
            elif word == "define":
                name = re.match(r"\w+", rest)
                if name:
                    self.macros.append(name.group(0))
            elif word == "undef":
                self.undefines = True
            elif word == "pragma" and rest.strip() != "once":
                self.pragma = True

    def to_json(self):
        value = {}
        for field in self.FIELDS:
            v = getattr(self, field)
            if field == "functions":
                v = {name: sorted(list(key) for key in keys) for name, keys in v.items()}
            elif field in ("variables", "externs"):
                v = {name: sorted(spaces) for name, spaces in v.items()}
            elif isinstance(v, set):
                v = sorted(v)
            value[field] = v
        return value

    @classmethod
    def from_json(cls, value):
        source = cls.__new__(cls)
        for field in cls.FIELDS:
            v = value[field]
            if field == "functions":
                v = {name: set(tuple(key) for key in keys) for name, keys in v.items()}
            elif field in ("variables", "externs"):
                v = {name: set(spaces) for name, spaces in v.items()}
            elif field in ("names", "others", "namespaces"):
                v = set(v)
            setattr(source, field, v)
        return source


class Reader:
    """Reads the files' names, once a file. With a cache file, what was read of a file's text before
    (by this script, in another target's grouping or at configure time) is taken from it: the
    configure step and the build-time checks group many targets over the same headers."""

    def __init__(self, root, cache=None):
        self.root = root
        self.files = {}
        self.closures = {}
        self.cache = cache
        self.cached = {}
        self.added = False
        if cache:
            try:
                with open(cache, encoding="utf-8") as f:
                    stored = json.load(f)
                if stored.get("reader") == READER_VERSION:
                    self.cached = stored["files"]
            except (OSError, ValueError, KeyError, TypeError):
                self.cached = {}

    def source(self, path):
        if path not in self.files:
            with open(path, "rb") as f:
                data = f.read()
            digest = hashlib.sha1(data).hexdigest()
            entry = self.cached.get(path)
            source = None
            if entry and entry[0] == digest:
                try:
                    source = Source.from_json(entry[1])
                except (KeyError, TypeError, ValueError):
                    source = None
            if source is None:
                source = Source(data.decode("utf-8", errors="replace"))
                self.cached[path] = [digest, source.to_json()]
                self.added = True
            self.files[path] = source
        return self.files[path]

    def save(self):
        """Writes what was read into the cache file (whole, then renamed: checks run side by side)."""
        if not self.cache or not self.added:
            return
        temp = "%s.%d.tmp" % (self.cache, os.getpid())
        with open(temp, "w", encoding="utf-8") as f:
            json.dump({"reader": READER_VERSION, "files": self.cached}, f)
        os.replace(temp, self.cache)

    def resolve(self, including, name):
        for base in (os.path.dirname(including), self.root):
            path = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(path):
                return path
        return None

    def headers(self, path):
        """Every header of the tree that path includes, directly or not."""
        if path in self.closures:
            return self.closures[path]
        self.closures[path] = set()
        found = set()
        for name in self.source(path).includes:
            header = self.resolve(path, name)
            if header and header not in found:
                found.add(header)
                found |= self.headers(header)
        self.closures[path] = found
        return found


def defines_only(source, headers, name):
    """Whether every declaration of name in source is one of a function that the headers declare in
    the same namespace with the same parameter types, or one of a variable that they declare "extern"
    in the same namespace: its definition, which adds no name."""
    functions = source.functions.get(name, set())
    variables = source.variables.get(name, set())
    if name in source.others or not (functions or variables):
        return False
    declared_functions = set()
    declared_variables = set()
    for header in headers:
        declared_functions |= header.functions.get(name, set())
        declared_variables |= header.externs.get(name, set())
    return functions <= declared_functions and variables <= declared_variables


def name_origins(reader, path, local_names):
    """For each of local_names that the file sees: where it is declared (the file, its headers).
    A file that only defines functions its headers declare is not an origin of their names."""
    origins = {}
    headers = [reader.source(h) for h in sorted(reader.headers(path))]
    for origin in [path] + sorted(reader.headers(path)):
        source = reader.source(origin)
        for name in source.names & local_names:
            if origin == path and defines_only(source, headers, name):
                continue
            # A namespace's name: the one namespace of that name, wherever it is opened.
            only_namespace = name in source.namespaces and name not in (
                source.others | source.functions.keys() | source.variables.keys())
            origins.setdefault(name, set()).add(NAMESPACE if only_namespace else origin)
        for name in source.aliases.keys() & local_names:
            origins.setdefault(name, set()).add(ALIAS + source.aliases[name])
    return origins


def header_macros(reader, paths):
    macros = set()
    for path in paths:
        for header in reader.headers(path):
            macros.update(reader.source(header).macros)
    return macros


def fits(batch, candidate):
    """Whether every file of batch + [candidate] sees each shared name as it would alone."""
    union = {}
    for member in batch + [candidate]:
        for name, where in member["origins"].items():
            union.setdefault(name, set()).update(where)
    for member in batch + [candidate]:
        for name, where in member["origins"].items():
            shared = union[name]
            if where != shared and any(origin.endswith(".cpp") or origin.startswith(ALIAS) for origin in shared):
                return False
    return True


def group(reader, sources, max_files):
    local_names = set()
    for path in sources:
        local_names |= reader.source(path).names | reader.source(path).aliases.keys()
    macros_of_headers = header_macros(reader, sources)
    batches = []
    batch = []
    for path in sources:
        src = reader.source(path)
        alone = (src.undefines or src.pragma or set(src.macros) & macros_of_headers)
        entry = {"path": path, "origins": name_origins(reader, path, local_names), "macros": src.macros}
        if alone or not batch or len(batch) >= max_files or not fits(batch, entry):
            if batch:
                batches.append(batch)
            batch = []
        batch.append(entry)
        if alone or src.using_directive:
            batches.append(batch)
            batch = []
    if batch:
        batches.append(batch)
    return batches


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_batches(root, out_dir, program, batches):
    """Writes the batch files and returns what the program compiles, in order."""
    compiled = []
    written = set()
    for index, batch in enumerate(batches, 1):
        if len(batch) == 1:
            compiled.append(batch[0]["path"])
            continue
        lines = ["// One translation unit of " + program + "'s sources, grouped by cmake/VandrelsTestBatches.py.\n"]
        for member in batch:
            # Included by its path from the source root, so the text is the same in every work tree.
            lines.append('#include "%s"\n' % os.path.relpath(member["path"], root))
            lines.extend("#undef %s\n" % macro for macro in member["macros"])
        path = os.path.join(out_dir, "%s_batch%03d.cpp" % (program, index))
        write_if_changed(path, "".join(lines))
        written.add(os.path.basename(path))
        compiled.append(path)
    for stale in os.listdir(out_dir):
        if stale.startswith(program + "_batch") and stale not in written:
            os.remove(os.path.join(out_dir, stale))
    return compiled


def layout_text(batches):
    return "".join(" ".join(member["path"] for member in batch) + "\n" for batch in batches)


def main(argv):
    check = None
    if len(argv) > 2 and argv[1] == "--check":
        check = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    root, out_dir, program, max_files = os.path.abspath(argv[1]), argv[2], argv[3], int(argv[4])
    sources = [os.path.abspath(s) for s in argv[5:]]
    os.makedirs(out_dir, exist_ok=True)
    # One cache for the build folder's groupings (the layers', the tests').
    reader = Reader(root, os.path.join(os.path.dirname(os.path.abspath(out_dir)), "batch_names.cache.json"))
    batches = group(reader, sources, max(1, max_files))
    reader.save()
    layout = os.path.join(out_dir, program + ".layout")
    if check is None:
        compiled = write_batches(root, out_dir, program, batches)
        write_if_changed(layout, layout_text(batches))
        sys.stdout.write("\n".join(compiled) + "\n")
        return 0
    # At build time: the names may have changed since the batches were made.
    return check_again(check, reader.files, layout, layout_text(batches),
                       "The sources of %s now declare names that clash within their batches: "
                       "they are regrouped at the next build (run it again).\n" % program)


def check_again(check, files, layout, text, message):
    """A build-time check of a grouping made at configure time. Every file read is a dependency of
    the check (STAMP.d), so it runs again whenever one of them changes. When the layout file no
    longer holds the text, it is rewritten (it is a configure dependency: the next build groups
    again before compiling) and the check fails with the message; else it writes the stamp."""
    with open(check + ".d", "w", encoding="utf-8") as f:
        f.write(check.replace(" ", "\\ ") + ": " +
                " ".join(p.replace(" ", "\\ ") for p in sorted(files)) + "\n")
    with open(layout, encoding="utf-8") as f:
        current = f.read()
    if current != text:
        write_if_changed(layout, text)
        sys.stderr.write(message)
        return 1
    # Left untouched once written, so that a check that passes recompiles nothing.
    if not os.path.exists(check):
        with open(check, "w", encoding="utf-8") as f:
            f.write("")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
