/*
 * Builds, reads and patches the version resource of a Windows executable by working on plain byte
 * vectors. One half turns strings into a tree of nested nodes (Node) and walks such a tree back
 * into a map (ParseNode). The other half loads the executable into an Image, maps virtual
 * addresses to file offsets through its sections, and descends the resource directory to the
 * version's data entry. The calls that take a path return an empty string on success and a reason
 * otherwise. Load has to fill the sections and the resource root before FindVersion or
 * Image::Offset can give a result.
 */
#include "version_resource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace nocturo::it {
namespace {

using Bytes = std::vector<unsigned char>;

// The numeric resource type that FindVersion looks for; RemoveVersionBlock derives its replacement
// number from it.
constexpr std::uint32_t kRtVersion = 16;

// ---- text ----------------------------------------------------------------

std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    // The lead byte tells how many continuation bytes follow, and the mask below keeps its payload
    // bits. For E3 81 82, extra is 2 and cp starts at 3, then becomes 0xC1 and finally 0x3042.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    // The check against the size stops a sequence cut off by the end of the string from being read
    // past it.
    for (++i; extra > 0 && i < s.size(); --extra, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    if (cp >= 0x10000) {
      // Code points above 0xFFFF need two units: 0x1F600 leaves 0xF600, which gives 0xD800 + 0x3D
      // = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    std::uint32_t cp = s[i];
    // A high surrogate consumes the unit after it through ++i, so 0xD83D 0xDE00 becomes 0x1F600
    // again. One at the very end of the text has no partner and goes through the three-byte
    // branch.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size())
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// ---- little-endian fields --------------------------------------------------

std::uint16_t U16(const Bytes& b, size_t at) {
  // at() throws std::out_of_range past the end; Load and FindVersion rely on that instead of
  // checking each offset, and turn it into a "cut short" message.
  return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t U32(const Bytes& b, size_t at) {
  // The upper half is widened before the shift, because a 16-bit value would be promoted to signed
  // int and could overflow it.
  return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
void Put16(Bytes& b, size_t at, std::uint32_t v) {
  b.at(at) = static_cast<unsigned char>(v);
  b.at(at + 1) = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
void Append16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Append32(Bytes& b, std::uint32_t v) {
  Append16(b, v & 0xFFFF);
  Append16(b, v >> 16);
}
void AppendText(Bytes& b, const std::u16string& s) {
  // Writes UTF-16LE with a closing zero unit, so an empty string still takes two bytes.
  for (char16_t c : s) Append16(b, c);
  Append16(b, 0);
}
// Pads relative to the start of this vector. That matches the final block because a child is built
// from offset 0 and then placed on a multiple of four inside its parent.
void Align4(Bytes& b) {
  while (b.size() % 4) b.push_back(0);
}

// ---- VS_VERSIONINFO ----------------------------------------------------------

// One node: wLength, wValueLength, wType, the key, the value and the
// children, each part on a 32-bit boundary.
Bytes Node(const std::string& key, const Bytes& value, std::uint32_t valueLength, bool text,
           const std::vector<Bytes>& children) {
  Bytes b;
  // A placeholder for the node's length, which is known once the children are in and is patched in
  // at the end.
  Append16(b, 0);
  // The caller chooses the unit: UTF-16 units including the closing zero for text, bytes for
  // binary values.
  Append16(b, valueLength);
  Append16(b, text ? 1 : 0);
  AppendText(b, Utf16(key));
  if (!value.empty()) {
    Align4(b);
    b.insert(b.end(), value.begin(), value.end());
  }
  for (const Bytes& child : children) {
    // Padding goes before a child and not after the last one, so a node's length leaves out the
    // gap to its next sibling. "Translation" takes 6 + 24 = 30 bytes, is padded to 32, and ends at
    // 36 with its four-byte value.
    Align4(b);
    b.insert(b.end(), child.begin(), child.end());
  }
  Put16(b, 0, static_cast<std::uint32_t>(b.size()));
  return b;
}

// One decoded node. Its offsets count from the start of the block, and its children are left
// undecoded until the caller passes their offsets to ParseNode.
struct Parsed {
  std::string key;
  size_t value = 0;        // offset of the value
  size_t valueLength = 0;  // as the node gives it
  bool text = false;
  std::vector<size_t> children;
};

// Decodes the node at an offset, or returns nothing when its header or its stated length does not
// fit in the block.
std::optional<Parsed> ParseNode(const Bytes& b, size_t at) {
  if (at + 6 > b.size()) return std::nullopt;
  const size_t length = U16(b, at);
  if (length < 6 || at + length > b.size()) return std::nullopt;
  Parsed p;
  p.valueLength = U16(b, at + 2);
  p.text = U16(b, at + 4) == 1;
  std::u16string key;
  size_t i = at + 6;
  for (; i + 1 < at + length && U16(b, i) != 0; i += 2) key += static_cast<char16_t>(U16(b, i));
  p.key = Utf8(key);
  // Steps over the key's closing zero and rounds up to four. For "VS_VERSION_INFO" at offset 0 the
  // zero lies at 36, so the value starts at 40.
  i = (i + 2 + 3) & ~size_t{3};
  p.value = i;
  // A text node counts its value in two-byte units, a binary one in bytes.
  i += p.text ? p.valueLength * 2 : p.valueLength;
  for (i = (i + 3) & ~size_t{3}; i + 6 <= at + length;) {
    const size_t childLength = U16(b, i);
    // A length below the header size ends the walk; a zero would otherwise leave i in place and
    // loop forever.
    if (childLength < 6) break;
    p.children.push_back(i);
    i = (i + childLength + 3) & ~size_t{3};
  }
  return p;
}

// ---- the executable's resources ---------------------------------------------

struct Section {
  // Load fills these by position, and they share one type, so reordering them would mix up the
  // values without a compile error.
  std::uint32_t va = 0, virtualSize = 0, rawSize = 0, rawOffset = 0;
};

struct Image {
  Bytes file;
  std::vector<Section> sections;
  size_t resourceRoot = 0;  // file offset of the root resource directory

  // Maps a virtual address to a file offset through the first section that covers it. With va
  // 0x3000 and rawOffset 0x1800, address 0x3010 gives 0x1810. The result is not compared with the
  // file size here.
  std::optional<size_t> Offset(std::uint32_t rva) const {
    for (const Section& s : sections)
      if (rva >= s.va && rva < s.va + std::max(s.virtualSize, s.rawSize))
        return rva - s.va + s.rawOffset;
    return std::nullopt;
  }
};

std::string Load(const std::string& path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path;
  image.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const Bytes& f = image.file;
  try {
    if (U16(f, 0) != 0x5A4D) return path + " is not an executable";
    const size_t pe = U32(f, 0x3C);
    if (U32(f, pe) != 0x00004550) return path + " has no PE header";
    const size_t sectionCount = U16(f, pe + 6);
    // The optional header follows the 4-byte signature and the 20-byte file header.
    const size_t optional = pe + 24;
    const size_t optionalSize = U16(f, pe + 20);
    const std::uint16_t magic = U16(f, optional);
    // The data directories start at 112 in a 64-bit image (magic 0x20B) and at 96 in a 32-bit one.
    // The resource directory is the third, hence 2 * 8.
    const size_t directories = optional + (magic == 0x20B ? 112 : 96);
    const std::uint32_t resourceRva = U32(f, directories + 2 * 8);
    for (size_t i = 0; i < sectionCount; ++i) {
      // The section table begins after the optional header's stated size, 40 bytes a section.
      const size_t s = optional + optionalSize + i * 40;
      image.sections.push_back({U32(f, s + 12), U32(f, s + 8), U32(f, s + 16), U32(f, s + 20)});
    }
    std::optional<size_t> root = image.Offset(resourceRva);
    if (!resourceRva || !root) return path + " has no resources";
    image.resourceRoot = *root;
  } catch (const std::out_of_range&) {
    return path + " is cut short";
  }
  return "";
}

// The entry of the version type in the root directory, and the data entry
// of its first name and first language.
struct VersionEntry {
  size_t typeEntry = 0;
  size_t dataEntry = 0;
  std::optional<std::uint32_t> nextTypeId;  // the entry after it, if any
};

// Descends from type to name to language. Directory offsets count from the resource root, not from
// the start of the file.
std::string FindVersion(const Image& image, VersionEntry& found) {
  const Bytes& f = image.file;
  const size_t root = image.resourceRoot;
  try {
    // A directory: 16 bytes of header, then the named entries, then the ones
    // with numbers, each 8 bytes: the name or number, and the offset of a
    // subdirectory (high bit set) or of a data entry.
    auto firstChild = [&](size_t dir) {
      return root + (U32(f, dir + 16 + 4) & 0x7FFFFFFF);
    };
    const size_t named = U16(f, root + 12);
    const size_t numbered = U16(f, root + 14);
    // Starts behind the named entries, whose first field is a name offset and could be mistaken
    // for a type number.
    for (size_t i = named; i < named + numbered; ++i) {
      const size_t entry = root + 16 + i * 8;
      if (U32(f, entry) != kRtVersion) continue;
      found.typeEntry = entry;
      // Kept so that RemoveVersionBlock can tell whether a changed number would still sort before
      // its neighbour.
      if (i + 1 < named + numbered) found.nextTypeId = U32(f, entry + 8);
      const size_t names = root + (U32(f, entry + 4) & 0x7FFFFFFF);
      const size_t languages = firstChild(names);
      found.dataEntry = root + (U32(f, languages + 16 + 4) & 0x7FFFFFFF);
      return "";
    }
  } catch (const std::out_of_range&) {
    return "the resource directory is cut short";
  }
  return "no version block";
}

std::string Save(const std::string& path, const Bytes& file) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? "" : "cannot write " + path;
}

}  // namespace

// Works from the leaves upwards, because a parent copies its children's finished bytes. The
// strings come out in the map's key order.
std::vector<unsigned char> BuildVersionBlock(const std::string& table,
                                             const VersionStrings& strings,
                                             unsigned language, unsigned codePage) {
  std::vector<Bytes> values;
  for (const auto& [key, text] : strings) {
    Bytes value;
    AppendText(value, Utf16(text));
    values.push_back(
        Node(key, value, static_cast<std::uint32_t>(Utf16(text).size() + 1), true, {}));
  }
  const Bytes stringTable = Node(table, {}, 0, true, values);
  const Bytes stringFileInfo = Node("StringFileInfo", {}, 0, true, {stringTable});
  Bytes translation;
  Append16(translation, language);
  Append16(translation, codePage);
  // The value is two 16-bit numbers, so its length is 4 bytes and the node is marked binary.
  const Bytes var = Node("Translation", translation, 4, false, {});
  const Bytes varFileInfo = Node("VarFileInfo", {}, 0, true, {var});

  unsigned v[4] = {0, 0, 0, 0};
  auto it = strings.find("FileVersion");
  // A text such as "1.2.3" fills three numbers before sscanf gives up, so a partial result is set
  // back to zeros.
  if (it != strings.end() &&
      std::sscanf(it->second.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]) != 4)
    v[0] = v[1] = v[2] = v[3] = 0;
  Bytes fixed;  // VS_FIXEDFILEINFO
  Append32(fixed, 0xFEEF04BD);
  Append32(fixed, 0x00010000);
  for (int twice = 0; twice < 2; ++twice) {  // file, then product version
    Append32(fixed, (v[0] << 16) | v[1]);
    Append32(fixed, (v[2] << 16) | v[3]);
  }
  Append32(fixed, 0x3F);        // flags mask
  Append32(fixed, 0);           // flags
  Append32(fixed, 0x00040004);  // VOS_NT_WINDOWS32
  Append32(fixed, 1);           // VFT_APP
  Append32(fixed, 0);
  Append32(fixed, 0);
  Append32(fixed, 0);
  return Node("VS_VERSION_INFO", fixed, static_cast<std::uint32_t>(fixed.size()), false,
              {stringFileInfo, varFileInfo});
}

// Walks root, StringFileInfo, table and string. Nodes that do not parse or do not match are passed
// over, and an unreadable root gives an empty map.
VersionStrings ReadVersionStrings(const std::vector<unsigned char>& block,
                                  const std::string& table) {
  VersionStrings out;
  std::optional<Parsed> root = ParseNode(block, 0);
  if (!root) return out;
  for (size_t a : root->children) {
    std::optional<Parsed> info = ParseNode(block, a);
    if (!info || info->key != "StringFileInfo") continue;
    for (size_t b : info->children) {
      std::optional<Parsed> t = ParseNode(block, b);
      if (!t || t->key != table) continue;
      for (size_t c : t->children) {
        std::optional<Parsed> s = ParseNode(block, c);
        if (!s) continue;
        std::u16string text;
        // The value's stated length is not checked by ParseNode, so the loop is also bounded by
        // the block's size.
        for (size_t i = s->value; i + 1 < block.size() && i < s->value + s->valueLength * 2;
             i += 2) {
          const char16_t ch = static_cast<char16_t>(U16(block, i));
          if (ch == 0) break;
          text += ch;
        }
        // When a key occurs twice, the later value replaces the earlier one.
        out[s->key] = Utf8(text);
      }
    }
  }
  return out;
}

// Loads EXE and finds its version block: where its bytes lie in the file and how many.
std::string LocateVersionBlock(const std::string& exe, Image& image, VersionEntry& v, size_t& at,
                               size_t& size) {
  if (std::string why = Load(exe, image); !why.empty()) return why;
  if (std::string why = FindVersion(image, v); !why.empty()) return why;
  // Unlike the directory offsets, the address in the data entry is a virtual one and has to go
  // through the section table.
  const std::optional<size_t> offset = image.Offset(U32(image.file, v.dataEntry));
  size = U32(image.file, v.dataEntry + 4);
  if (!offset || *offset + size > image.file.size())
    return "the version block lies outside the file";
  at = *offset;
  return "";
}

std::string ReadVersionBlock(const std::string& exe, std::vector<unsigned char>& block) {
  Image image;
  VersionEntry v;
  size_t at = 0, size = 0;
  if (std::string why = LocateVersionBlock(exe, image, v, at, size); !why.empty()) return why;
  block.assign(image.file.begin() + static_cast<std::ptrdiff_t>(at),
               image.file.begin() + static_cast<std::ptrdiff_t>(at + size));
  return "";
}

std::string ReplaceVersionBlock(const std::string& exe, const std::vector<unsigned char>& block) {
  Image image;
  VersionEntry v;
  size_t at = 0, size = 0;
  if (std::string why = LocateVersionBlock(exe, image, v, at, size); !why.empty()) return why;
  if (block.size() > size)
    return "the new block (" + std::to_string(block.size()) + " bytes) is larger than the old (" +
           std::to_string(size) + ")";
  // The whole old range is cleared first, so no bytes of the former block remain behind a shorter
  // one.
  std::fill(image.file.begin() + static_cast<std::ptrdiff_t>(at),
            image.file.begin() + static_cast<std::ptrdiff_t>(at + size), 0);
  std::copy(block.begin(), block.end(), image.file.begin() + static_cast<std::ptrdiff_t>(at));
  // The recorded size shrinks with the block, so a later replacement is measured against this size
  // and not the original one.
  Put32(image.file, v.dataEntry + 4, static_cast<std::uint32_t>(block.size()));
  return Save(exe, image.file);
}

std::string RemoveVersionBlock(const std::string& exe) {
  Image image;
  VersionEntry v;
  if (std::string why = Load(exe, image); !why.empty()) return why;
  if (std::string why = FindVersion(image, v); !why.empty()) return why;
  // The entry moves to the next type number, which no program looks up for
  // a version; the entries stay in the ascending order the system searches.
  const std::uint32_t other = kRtVersion + 1;
  // An equal or lower neighbour would give a duplicate or break the ascending order, so the file
  // is left untouched.
  if (v.nextTypeId && *v.nextTypeId <= other) return "no free type number after the version's";
  // Changes just the type number; the block's bytes stay in the file.
  Put32(image.file, v.typeEntry, other);
  return Save(exe, image.file);
}

}  // namespace nocturo::it
