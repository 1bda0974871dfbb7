#pragma once
// A modifier: a fixed override of one property of a menu object (its modify type, the codes the
// animators use) that holds while the object, or the widget holding it, is drawn in one of the states
// of its mask (a label yellow when highlighted, another texture when disabled). The value is a heap
// block of the data kind; strings are stored zero-terminated, wide ones as 16-bit characters.
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_UV_Set.h"

class Kelvo_Chunk_Stream;

enum MODIFIER_TYPE : u32
{
	DATA_TYPE_NONE = 0,
	DATA_TYPE_UINT = 1,
	DATA_TYPE_INT = 2,
	DATA_TYPE_FLOAT = 3,
	DATA_TYPE_RGBA = 4,
	DATA_TYPE_VECTOR_3 = 5,
	DATA_TYPE_UNICODE_STRING = 6,
	DATA_TYPE_CHAR_STRING = 7,
	DATA_TYPE_UV_SET = 8,
	DATA_TYPE_TEXTUREINDEX = 9,
};

// What a modifier or an animator changes on the element that applies it (each kind takes the codes
// it knows and passes over the rest).
enum Kelvo_GUIMenu_Modify_Type : u32
{
	KELVO_GUIMENU_MODIFY_POSITION = 1,
	KELVO_GUIMENU_MODIFY_COLOUR = 2,
	KELVO_GUIMENU_MODIFY_TRANSLUCENCY = 3,
	KELVO_GUIMENU_MODIFY_WIDTH = 4,
	KELVO_GUIMENU_MODIFY_HEIGHT = 5,
	KELVO_GUIMENU_MODIFY_TEXT = 6,
	KELVO_GUIMENU_MODIFY_TEXT_OFFSET_X = 7,
	KELVO_GUIMENU_MODIFY_TEXT_OFFSET_Y = 8,
	KELVO_GUIMENU_MODIFY_TEXT_RENDER_FLAGS = 9,
	KELVO_GUIMENU_MODIFY_TEXT_ID = 10,
	KELVO_GUIMENU_MODIFY_FONT_SCALE = 11,
	KELVO_GUIMENU_MODIFY_FONT = 12,
	KELVO_GUIMENU_MODIFY_TEXTURE = 13,
	KELVO_GUIMENU_MODIFY_UV_SET = 14,
	KELVO_GUIMENU_MODIFY_ALPHA = 15,
	KELVO_GUIMENU_MODIFY_WIDTH_SCALE = 16,
	KELVO_GUIMENU_MODIFY_HEIGHT_SCALE = 17,
	KELVO_GUIMENU_MODIFY_SCROLL_RATE = 18,
};

class Kelvo_GUIMenu_Modifier
{
public:
	static constexpr u32 DEFAULT_STATE = 2;
	static constexpr u32 TEXTURE_NAME_BYTES = 256;

	Kelvo_GUIMenu_Modifier() = default;
	~Kelvo_GUIMenu_Modifier() { ReleaseExistingData(); }
	Kelvo_GUIMenu_Modifier(const Kelvo_GUIMenu_Modifier&) = delete;
	Kelvo_GUIMenu_Modifier& operator=(const Kelvo_GUIMenu_Modifier& rxSource);

	// Whether the modifier holds in a drawing of the state mask.
	bool ShouldApply(u32 uStateMask) const { return (m_uModifyState & uStateMask) != 0; }

	// The value read as the accessor's kind; callers use the one of m_eDataType (a string accessor
	// of a modifier without a block answers null).
	u32 GetUIntData() const;
	s32 GetIntData() const;
	f32 GetFloatData() const;
	Kelvo_RGBA GetColourData() const;
	Kelvo_Vector_3 GetVector3Data() const;
	const char16_t* GetUnicodeCharStringData() const;
	const char* GetCharStringData() const;
	const Kelvo_GUIMenu_UV_Set* GetUVSetData() const;
	s32 GetTextureIndexData() const;

	// The record: version 0, state, modify type, data type, then the value by data type. False for
	// another version, a record cut short, or a string count beyond the stream's data (refused with a
	// load-log line before anything is allocated). A texture's name is registered with the textures.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// The state, the modify type and a copy of the value (a texture index as it is, not registered
	// again); a source without a value leaves this one's value as it was.
	void Copy(const Kelvo_GUIMenu_Modifier* pxSource);
	void ReleaseExistingData();
	// A block for the data kind (uCount characters for strings); none for NONE and unknown kinds.
	void AllocateDataSpace(u32 eType, u32 uCount);

	u32 m_uModifyState = DEFAULT_STATE;
	u32 m_uModifyType = 0;
	u32 m_eDataType = DATA_TYPE_NONE; // MODIFIER_TYPE
	u8* m_pucData = nullptr;

private:
	static u32 GetBlockBytes(u32 eType, u32 uCount);
	template <class T> T Load() const;
	bool ReadWords(Kelvo_Chunk_Stream& rxStream, u32 uWords);
	bool ReadUnicodeString(Kelvo_Chunk_Stream& rxStream);
	bool ReadCharString(Kelvo_Chunk_Stream& rxStream);
	bool ReadTextureIndex(Kelvo_Chunk_Stream& rxStream);
};
