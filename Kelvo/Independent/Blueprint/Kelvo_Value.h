#pragma once
// A typed value of a blueprint parameter: an int, a float, a bool, a name hash or a string (a text of
// its own with the text's name hash). An array parameter chains its values through m_pxNext.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VALUE_TYPE : s32
{
	VT_INT = 0,
	VT_FLOAT = 1,
	VT_BOOL = 2,
	VT_HASH = 3,
	VT_STRING = 4,
	VT_END_VALUE_TYPES = 5,
};

enum Kelvo_Blueprint_Override_Type : s32
{
	ABOT_NONE = 0,
	ABOT_SCALE = 1,
	ABOT_OFFSET = 2,
	ABOT_FIXED = 3,
	ABOT_END_OVERRIDE_TYPES = 4,
};

// A string value's text, owned, and its name hash.
struct Kelvo_Blueprint_HashString
{
	u32 m_uHash;
	char* m_pszName;

	static Kelvo_Blueprint_HashString* Create(const char* szText);
	static void Destroy(Kelvo_Blueprint_HashString* pxString);
};

class Kelvo_Value
{
public:
	union Value
	{
		s32 m_iValue;
		f32 m_fValue;
		bool m_bValue;
		u32 m_uValue;
		Kelvo_Blueprint_HashString* m_pxValue; // VT_STRING, owned
	};

	Kelvo_Value() { Clear(); }
	~Kelvo_Value() { FreeString(); }
	Kelvo_Value(const Kelvo_Value&) = delete;
	Kelvo_Value& operator=(const Kelvo_Value&) = delete;

	// Frees a string's text; then VT_INT 0 and no next element.
	void Initialise();
	// Copies type and value; a string gets a text of its own (its hash worked out again). The next
	// element is not changed.
	void SetValue(const Kelvo_Value& rxSource);
	// A VT_STRING of its own copy of the text (null: the empty text).
	void SetString(const char* szText);
	// The hash of a VT_HASH value or of a VT_STRING value's text; 0 for other types.
	u32 GetHashIDValue() const;
	// Changes this inherited value by an overriding one; the result keeps this value's type.
	void ApplyOverride(Kelvo_Blueprint_Override_Type eType, const Kelvo_Value& rxOverride);

	VALUE_TYPE m_eValueType;
	Value m_xValue;
	Kelvo_Value* m_pxNext;

private:
	void Clear();
	void FreeString();
};
