#pragma once
// The demo disc's JSON sources, read field by field. Every value knows the source file and the field
// it came from, so a bad one is reported as "<file>: <field>: <problem>" (for example
// "Envs/Demo.json: chunks[2].deaths: expected a whole number from 0 to 4294967295"). An object's
// fields are checked whole: a required field missing, a value of the wrong type or beyond what its
// writer can hold, and a field name that its kind does not know are all refused.
#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"

// A fault of a source, its message naming the file and the field.
class Tool_DiscSourceError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

class Tool_DiscObject;

class Tool_DiscValue
{
public:
	Tool_DiscValue(const nlohmann::json& rxValue, const std::string& xFile, const std::string& xField);

	// A number that a 32-bit float holds.
	f32 F32() const;
	// A whole number from iMin to iMax.
	s64 Integer(s64 iMin, s64 iMax) const;
	u32 U32() const { return static_cast<u32>(Integer(0, 0xFFFFFFFFll)); }
	s32 S32() const { return static_cast<s32>(Integer(-0x80000000ll, 0x7FFFFFFFll)); }
	u16 U16() const { return static_cast<u16>(Integer(0, 0xFFFF)); }
	u8 U8() const { return static_cast<u8>(Integer(0, 0xFF)); }
	bool Bool() const;
	std::string String() const;
	// Three numbers [x, y, z].
	Kelvo_Vector_3 Vector3() const;
	// An array of uMin to uMax elements.
	std::vector<Tool_DiscValue> Array(size_t uMin = 0, size_t uMax = ~size_t(0)) const;
	Tool_DiscObject Object() const;

	[[noreturn]] void Fail(const std::string& xProblem) const;
	const std::string& File() const { return m_xFile; }
	const std::string& Field() const { return m_xField; }
	const nlohmann::json& Json() const { return m_rxValue; }

private:
	const nlohmann::json& m_rxValue;
	std::string m_xFile;
	std::string m_xField;
};

// An object's fields by name. Finish() refuses any field that was not asked for.
class Tool_DiscObject
{
public:
	explicit Tool_DiscObject(const Tool_DiscValue& rxValue);

	bool Has(const char* szName) const;
	// A required field.
	Tool_DiscValue Field(const char* szName);

	f32 F32(const char* szName) { return Field(szName).F32(); }
	f32 F32(const char* szName, f32 fDefault) { return Has(szName) ? F32(szName) : fDefault; }
	u32 U32(const char* szName) { return Field(szName).U32(); }
	u32 U32(const char* szName, u32 uDefault) { return Has(szName) ? U32(szName) : uDefault; }
	s32 S32(const char* szName) { return Field(szName).S32(); }
	s32 S32(const char* szName, s32 iDefault) { return Has(szName) ? S32(szName) : iDefault; }
	u16 U16(const char* szName, u16 usDefault) { return Has(szName) ? Field(szName).U16() : usDefault; }
	bool Bool(const char* szName, bool bDefault) { return Has(szName) ? Field(szName).Bool() : bDefault; }
	std::string String(const char* szName) { return Field(szName).String(); }
	Kelvo_Vector_3 Vector3(const char* szName) { return Field(szName).Vector3(); }
	// An optional array (none when the field is absent).
	std::vector<Tool_DiscValue> Array(const char* szName, size_t uMin = 0, size_t uMax = ~size_t(0));

	void Finish() const;
	const Tool_DiscValue& Value() const { return m_xValue; }

private:
	Tool_DiscValue m_xValue;
	std::vector<std::string> m_axAsked;
};

// An entity's "guid": any u32 but 999, which stands for none.
u32 Tool_DiscEntityGuid(Tool_DiscObject& rxEntry);
// An entity's "events": the static message blocks its events fire, each {"event": E, "block": B}.
std::vector<Tool_EntityChunkWriter::Event> Tool_DiscEvents(Tool_DiscObject& rxEntry);
// An entity's "position" and, when given, its "orientation" (nine numbers, row by row; left as it is
// otherwise).
void Tool_DiscPlace(Tool_DiscObject& rxEntry, f32 (&rafPosition)[3], f32 (&rafOrientation)[9]);

// Reads a JSON source file (comments allowed); a file that cannot be read or parsed fails with the
// line and column of the fault.
nlohmann::json Tool_ReadDiscSource(const std::string& xPath, const std::string& xName);
