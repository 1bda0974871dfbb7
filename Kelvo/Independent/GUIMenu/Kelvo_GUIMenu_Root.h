#pragma once
// The base of every menu object (pages, elements, widgets): its type code, local and world position,
// colour, the children it owns (drawn and searched in order), up to two threshold display conditions,
// a name with its hash, translucency, flags, the console-variable conditions that hide it, its
// modifiers and animators, its 32-bit hash id and its parent.
//
// Hash ids come from the layout file or from GenerateHashID, which hashes the "/"-joined path of
// names from the topmost ancestor down (case-folded). Objects read their records from the layout file
// (ReadFromChunkStream and the shared reading helpers); the type table says which kinds exist.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVarManager.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

class Kelvo_Chunk_Stream;
class Kelvo_GUIMenu_Animator;
class Kelvo_GUIMenu_Modifier;
struct Kelvo_Message_GUIMenu_Notify;

// A threshold display condition: the shown value compared with the threshold by a
// Kelvo_GUIMenu_Display_Condition code.
struct Kelvo_GUIMenu_Display_Condition_Params
{
	s32 m_iDisplayConditionThreshold = 0;
	u32 m_eConditionCompare = 0; // Kelvo_GUIMenu_Display_Condition
};

// Whether the value passes the condition (signed); NONE and unknown comparisons always hold.
bool Kelvo_GUIMenu_IsConditionHeld(s32 iValue, const Kelvo_GUIMenu_Display_Condition_Params& rxCondition);

class Kelvo_GUIMenu_Root
{
public:
	// Object flags.
	static constexpr u32 FLAG_STATE_DISABLED = 1;
	static constexpr u32 FLAG_STATE_HIGHLIGHTED = 32;
	static constexpr u32 FLAG_STATE_EDITING = 1024;
	static constexpr u32 FLAG_HIDDEN = 256;
	static constexpr u32 FLAG_HIDDEN_BY_CONDITION = 512;
	static constexpr u32 MAX_DISPLAY_CONDITIONS = 2;
	// The child array grows by this many slots when full.
	static constexpr u32 CONTAINER_GROWTH = 5;
	static constexpr u32 NAME_BYTES = 256;
	// How deep child objects nest in a layout file: every walk over a tree (reading it, placing each
	// object under its parent, drawing, searching, destroying) recurses once a level, so a child
	// deeper than this is refused as one that cannot be made.
	static constexpr u32 MAX_NESTING_DEPTH = 64;

	Kelvo_GUIMenu_Root() = default;
	virtual ~Kelvo_GUIMenu_Root();
	Kelvo_GUIMenu_Root(const Kelvo_GUIMenu_Root&) = delete;
	Kelvo_GUIMenu_Root& operator=(const Kelvo_GUIMenu_Root&) = delete;

	virtual void Render(u32 uStateMask) = 0;
	// Hides the object (flags 512 and 256) while its console-variable conditions fail, then updates
	// the children.
	virtual void Update(f32 fDeltaTime);
	// The flags, colour, translucency, console-variable conditions and threshold conditions.
	virtual void Copy(const Kelvo_GUIMenu_Root* pxSource);
	virtual u32 ProcessInputActivity(u32) { return 0; }
	virtual u32 HandleMessage(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual Kelvo_Vector_3 GetLocalPos() const { return m_xLocalPos; }
	// Stores the local position, then recomputes the world positions of this object and its subtree.
	virtual void SetLocalPos(f32 fX, f32 fY, f32 fZ);
	virtual void SetLocalPos(Kelvo_Vector_3& rxPos) { SetLocalPos(rxPos.x, rxPos.y, rxPos.z); }
	virtual void SetLocalPos(Kelvo_Vector_3* pxPos) { SetLocalPos(pxPos->x, pxPos->y, pxPos->z); }
	virtual Kelvo_Vector_3 GetWorldPos() const { return m_xWorldPos; }
	// Writes nothing unless the first two pointers are set; the third may be null.
	virtual void GetWorldPos(f32* pfX, f32* pfY, f32* pfZ) const;
	virtual void GetWorldPos(f32& rfX, f32& rfY, f32& rfZ) const;
	// Stores without recomputing anything.
	virtual void SetWorldPos(f32 fX, f32 fY, f32 fZ) { m_xWorldPos = Kelvo_Vector_3(fX, fY, fZ); }
	virtual void SetWorldPos(Kelvo_Vector_3& rxPos) { SetWorldPos(rxPos.x, rxPos.y, rxPos.z); }
	virtual void SetWorldPos(Kelvo_Vector_3* pxPos) { SetWorldPos(pxPos->x, pxPos->y, pxPos->z); }
	virtual Kelvo_Vector_3 GetNonAnimatedLocalPos() const { return GetLocalPos(); }
	// The local position plus the parent's world position (the parents recomputed first, to the top).
	virtual void CalculateWorldPos();
	virtual void RecurseCalcWorldPosOnChildren() {}
	virtual void SetHiddenByConditionVar(bool bHidden) { ChangeFlag(FLAG_HIDDEN_BY_CONDITION, bHidden); }
	// The base part of the record; a parent given gets the object as its child in every case. False
	// when the base part was not read whole (a version too high, a count past the data, a bad record).
	virtual bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion);
	virtual void ChildIDChanged(u32, u32) {}
	virtual void SetName(const Kelvo_String& rxName);
	virtual void SetName(const char* szName);
	// GenerateHashID on this object, then on each child, top-down.
	virtual void ForceGenerateAllSubIDs();
	// Appends "0x%08x - %s" (the hash id and the path) for this object and its subtree to the log file.
	virtual void OutputGUIMenuIDInfo(const Kelvo_String& rxLogFile);
	virtual u32 Whisper(const Kelvo_Message_GUIMenu_Notify*) { return 0; }
	virtual void TextInputEnded() {}
	// Appends the child (growing the array by 5 when full) and computes the world positions.
	virtual bool AddToThisContainer(Kelvo_GUIMenu_Root* pxChild);
	virtual u32 GetContainerCount() const { return m_uContainerPartsCount; }
	virtual Kelvo_GUIMenu_Root* GetContainerItem(u32 uIndex) const;
	// Takes the child out (not deleted, its parent link kept); false when it is not a child.
	virtual bool RemoveFromThisContainer(Kelvo_GUIMenu_Root* pxChild);
	// Grows a full array, and answers false in every case.
	virtual bool IsContainerFull();
	virtual bool IsContainerEmpty() { return m_uContainerPartsCount == 0; }
	virtual KELVO_TRANSLUCENCY_MODE GetTranslucencyMode() const { return m_eTranslucencyMode; }
	virtual void SetTranslucencyMode(KELVO_TRANSLUCENCY_MODE eMode) { m_eTranslucencyMode = eMode; }
	// The longest non-looping animator playing in the mask's states, over the whole subtree; 0 for none.
	virtual f32 GetLongestAnimatorDuration(u32 uStateMask) const;

	u32 GetType() const { return m_uType; }
	bool IsWidget() const { return IsWidgetType(m_uType); }
	static bool IsWidgetType(u32 uType) { return uType >= 2000 && uType <= 3999; }
	const Kelvo_RGBA* GetColour() const { return &m_xColour; }
	void SetColour(const Kelvo_RGBA& rxColour) { m_xColour = rxColour; }
	void SetColour(const Kelvo_RGBA* pxColour) { m_xColour = *pxColour; }
	// From 0xRRGGBBAA.
	void SetColour(u32 uPacked) { m_xColour = Kelvo_RGBA::FromUIntRGBA(uPacked); }
	void ChangeFlag(u32 uMask, bool bSet);
	bool GetFlag(u32 uMask) const { return (m_uFlags & uMask) != 0; }
	u32 GetFlags() const { return m_uFlags; }
	bool IsActionEnabled(u32 uMask) const { return GetFlag(uMask); }
	// The topmost ancestor; null for an object without a parent.
	Kelvo_GUIMenu_Root* FindOwnerMenu() const;
	void GenerateHashID();
	// Depth first in child order, a node before its subtree, never the object itself: by the child
	// array, or by the virtual count and item (as a kind presents its children), or by name (any case).
	Kelvo_GUIMenu_Root* FindContainerObject(u32 uID) const;
	Kelvo_GUIMenu_Root* FindContainerItemByID(u32 uID) const;
	Kelvo_GUIMenu_Root* FindContainerItemByLocalName(const Kelvo_String& rxName) const;
	// Grows a full child array by 5; false when the allocation failed.
	bool CheckAndExpandContainerIfNecessary();
	bool IsDisplayConditionMet(s32 iValue) const;
	u32 GetModifierCount() const { return m_uModifierCount; }
	Kelvo_GUIMenu_Modifier* GetModifier(u32 uIndex) const;
	void CopyModifiers(const Kelvo_GUIMenu_Root& rxSource);
	u32 GetAnimatorCount() const { return m_uAnimatorCount; }
	Kelvo_GUIMenu_Animator* GetAnimator(u32 uIndex) const { return m_ppxAnimators[uIndex]; }
	void RecurseRestartAnimators();
	void CopyAnimators(const Kelvo_GUIMenu_Root& rxSource);
	// The path of names from the topmost ancestor, joined by "/".
	Kelvo_String BuildPath() const;

	// Reading helpers shared by the kinds. The children: a count that cannot fit the rest of the
	// stream (two words a child) is refused before anything is allocated; reading stops at the first
	// child that is not made or not read whole. False when the children were not all read.
	static bool ReadAllChildObjects(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent);
	// One child: its header, then the kind's record; false when the object is not made or its record
	// not read whole.
	static bool ReadChildObject(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent);
	static u32 ReadVersionNumber(Kelvo_Chunk_Stream& rxStream);
	// The version and the type; a version past the type's highest answers all ones and type 0.
	static u32 ReadLocalChunkHeader(Kelvo_Chunk_Stream& rxStream, u32& ruType);
	static bool CheckVersionNumber(u32 uVersion, u32 uType);

	u32 m_uType = 0;
	Kelvo_Vector_3 m_xLocalPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xWorldPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_RGBA m_xColour = Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
	Kelvo_GUIMenu_Root** m_ppxContainerParts = nullptr; // owned
	u32 m_uContainerPartsCount = 0;
	u32 m_uMaxContainerPartsCount = 0;
	Kelvo_GUIMenu_Display_Condition_Params m_axDisplayConditions[MAX_DISPLAY_CONDITIONS];
	u32 m_uDisplayConditionCount = 0;
	u32 m_uHashName = 0;
	Kelvo_String m_xName;
	KELVO_TRANSLUCENCY_MODE m_eTranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	Kelvo_GUIMenu_ConditionVarManager m_xDisplayConditions;
	u32 m_uFlags = 0;
	Kelvo_GUIMenu_Modifier** m_ppxModifiers = nullptr; // owned
	u32 m_uModifierCount = 0;
	u32 m_uMaxModifierCount = 0;
	Kelvo_GUIMenu_Animator** m_ppxAnimators = nullptr; // owned
	u32 m_uAnimatorCount = 0;
	u32 m_uMaxAnimatorCount = 0;
	u32 m_uHashID = 0;
	Kelvo_GUIMenu_Root* m_pxParent = nullptr;

protected:
	void DeleteChildren();

private:
	bool ReadBasePart(Kelvo_Chunk_Stream& rxStream);
	bool ReadThresholdConditions(Kelvo_Chunk_Stream& rxStream, u32 uVersion);
	bool ReadModifiers(Kelvo_Chunk_Stream& rxStream);
	bool ReadAnimators(Kelvo_Chunk_Stream& rxStream);
};
