#pragma once
// The base of the passive parts of a page (pictures, texts, paths, 3D models): a size added to the
// menu object, and the drawing entry that receives the screen rectangle from the world position and
// that size. A new element shows in every widget state (flags 0x43F). An element draws only itself;
// whoever holds it draws its children.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Dims.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"

class Kelvo_GUIMenu_Element_Base : public Kelvo_GUIMenu_Root
{
public:
	// All seven widget-state bits.
	static constexpr u32 ELEMENT_DEFAULT_FLAGS = 0x43F;

	Kelvo_GUIMenu_Element_Base() { m_uFlags = ELEMENT_DEFAULT_FLAGS; }
	~Kelvo_GUIMenu_Element_Base() override = default;

	// Nothing while hidden (0x100); otherwise the drawing entry over the world position and the size.
	void Render(u32 uStateMask) override;
	void Update(f32 fDeltaTime) override { Kelvo_GUIMenu_Root::Update(fDeltaTime); }
	// The menu object's copy, then the size.
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	// The common record, then the element base version and, at version 0, the width and height (any
	// other version skips them and goes on). False when the record was not read whole.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// Offered to the children in order, stopping at the first that answers 1; the last answer.
	u32 Whisper(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// The drawing entry: the screen rectangle; nothing in the base.
	virtual void Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY);

	Kelvo_GUIMenu_Dims GetDims() const { return m_xDims; }
	void SetDims(f32 fWidth, f32 fHeight) { m_xDims = Kelvo_GUIMenu_Dims{fWidth, fHeight}; }
	void SetDims(const Kelvo_GUIMenu_Dims& rxDims) { m_xDims = rxDims; }

	// A colour as 0xAARRGGBB, each component times 255 rounded half away from zero.
	static u32 PackColour(const Kelvo_RGBA& rxColour);
	// The alpha byte times the value, rounded the same way; the other 24 bits kept.
	static u32 MultiplyAlpha(u32 uColour, f32 fValue);

	Kelvo_GUIMenu_Dims m_xDims;

protected:
	// A string of the record: false (with a load-log line naming the field) when it has no end in the data.
	bool ReadRecordString(Kelvo_Chunk_Stream& rxStream, char* szBuffer, u32 uBytes, const char* szField);
	// The end of a kind's record: false (with a load-log line naming the kind) when the fields before
	// were cut short, otherwise the children, read with this element as their parent.
	bool FinishRecord(Kelvo_Chunk_Stream& rxStream, const char* szKind);
	// The load-log line of a record that stops: the kind, the object's name and the reason.
	void LogRecordFault(Kelvo_Chunk_Stream& rxStream, const char* szReason) const;
	const char* NameOrEmpty() const { return m_xName.Buffer ? m_xName.Buffer : ""; }
};
