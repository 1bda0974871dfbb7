// The layout file's records of every menu object: the base part and the child objects. The format
// gives no length per object, so an object that is not made, or a base part that is not read, leaves
// the words after it out of step: reading stops there with a load-log line, and what was built so
// far stays.
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"

namespace
{
// The shortest records, to bound counts by the bytes left before anything is allocated.
constexpr u64 kuConditionBytes = 8;
constexpr u64 kuMinModifierBytes = 16;
constexpr u64 kuMinAnimatorBytes = 12;
// A child record starts with its version and its type, four bytes each.
constexpr u64 kuMinChildBytes = 8;

// The product is taken in 64 bits, because in 32 bits a count of 0x20000000 times 8 would wrap to
// 0 and seem to fit. A stream that has already failed is refused first, as its count means
// nothing.
bool CountFits(Kelvo_Chunk_Stream& rxStream, u32 uCount, u64 uBytesEach)
{
	return !rxStream.HasReadFailed() && u64(uCount) * uBytesEach <= rxStream.GetBytesLeft();
}

// Gives the log lines a string to print for an unnamed object, whose buffer is null.
const char* NameOf(const Kelvo_GUIMenu_Root& rxObject) { return rxObject.m_xName.Buffer ? rxObject.m_xName.Buffer : ""; }

// The child objects being read, one inside the other: counted apart from the parent links, which a
// child its parent does not take lacks while it reads its own children.
u32 s_uChildrenBeingRead = 0;

// Counts one open child for as long as it lives, so each return path of ReadChildObject lowers the
// count again.
struct ChildBeingRead
{
	ChildBeingRead() { ++s_uChildrenBeingRead; }
	~ChildBeingRead() { --s_uChildrenBeingRead; }
};
} // namespace

u32 Kelvo_GUIMenu_Root::ReadVersionNumber(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	return uVersion;
}

bool Kelvo_GUIMenu_Root::CheckVersionNumber(u32 uVersion, u32 uType) { return Kelvo_GUIMenu_IsVersionAccepted(uVersion, uType); }

// Both words are consumed even when the version is refused, so callers have to test for 0xFFFFFFFF
// before using the type. ReadChildObject reads the two words itself and so still has the refused
// type for its log line.
u32 Kelvo_GUIMenu_Root::ReadLocalChunkHeader(Kelvo_Chunk_Stream& rxStream, u32& ruType)
{
	const u32 uVersion = ReadVersionNumber(rxStream);
	rxStream >> ruType;
	if (CheckVersionNumber(uVersion, ruType))
		return uVersion;
	ruType = 0;
	return 0xFFFFFFFFu;
}

// The version passed in is that of the kind's record and is not used here; the base part carries
// its own. The object is handed to the parent even after a failed read, so that a partly read
// object has an owner to delete it.
bool Kelvo_GUIMenu_Root::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32)
{
	const bool bRead = ReadBasePart(rxStream);
	if (pxParent)
		pxParent->AddToThisContainer(this);
	return bRead;
}

// Fields are read strictly in file order, with the version deciding which ones exist. A field read
// or skipped under the wrong version would shift everything after it, in this object and in those
// that follow.
bool Kelvo_GUIMenu_Root::ReadBasePart(Kelvo_Chunk_Stream& rxStream)
{
	const u32 uVersion = ReadVersionNumber(rxStream);
	if (rxStream.HasReadFailed())
		return false;
	if (!CheckVersionNumber(uVersion, KELVO_GUIMENU_TYPE_BASE))
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object of type %u: base part version %u not read, the rest of the chunk skipped", m_uType,
						   uVersion);
		return false;
	}
	char acName[NAME_BYTES] = {};
	rxStream.ReadString(acName, sizeof(acName));
	SetName(acName);
	rxStream >> m_xColour.m_fR >> m_xColour.m_fG >> m_xColour.m_fB >> m_xColour.m_fA;
	f32 fX = 0.0f, fY = 0.0f, fZ = 0.0f;
	rxStream >> fX >> fY >> fZ;
	// A newly made child has no parent yet, so its world position equals its local one at this
	// point; the parent link comes after the base part.
	SetLocalPos(fX, fY, fZ);
	// The id is taken from the file as it stands, not hashed from the path. The flags are replaced
	// whole, so the version adjustment has to come after this read.
	rxStream >> m_uHashID >> m_uFlags;
	// Before version 7 the highlighted state also meant editing.
	if (uVersion < 7 && GetFlag(FLAG_STATE_HIGHLIGHTED))
		m_uFlags |= FLAG_STATE_EDITING;
	if (!ReadThresholdConditions(rxStream, uVersion))
		return false;
	u32 uTranslucency = 0;
	rxStream >> uTranslucency;
	// Checked while still a plain number, so that an unknown value is not cast into the enum.
	// Reading goes on, because the word itself was consumed and the stream is in step.
	if (uTranslucency > KELVO_TRANSLUCENCY_ADD)
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": translucency mode %u unknown, normal used", acName, uTranslucency);
		uTranslucency = KELVO_TRANSLUCENCY_NORMAL;
	}
	SetTranslucencyMode(KELVO_TRANSLUCENCY_MODE(uTranslucency));
	// The ranges overlap, so the skips add up: version 2 skips 8 bytes, version 3 skips 16,
	// versions 4 to 8 skip 24, and version 9 onwards 16.
	if (uVersion >= 2 && uVersion <= 8)
		rxStream.Skip(8);
	if (uVersion >= 3)
		rxStream.Skip(8);
	if (uVersion >= 4)
		rxStream.Skip(8);
	bool bRecordsRead = true;
	if (uVersion >= 5 && uVersion <= 9)
	{
		// Versions 5 to 9 store a single condition variable, later ones a list the manager reads
		// itself. It is allocated as an array of one to match the delete[] below and the manager's
		// pointer and count.
		Kelvo_GUIMenu_ConditionVar* pxVar = new Kelvo_GUIMenu_ConditionVar[1];
		bRecordsRead = pxVar->ReadFromChunkStream(rxStream);
		m_xDisplayConditions.DestroyConditionVars();
		// A blank variable means no condition, so the manager is left empty and the record is
		// dropped.
		if (bRecordsRead && !pxVar->m_xVar.IsBlank())
		{
			m_xDisplayConditions.m_pxConditionVars = pxVar;
			m_xDisplayConditions.m_uNumConditionVars = 1;
		}
		else
			delete[] pxVar;
	}
	else if (uVersion >= 10)
		bRecordsRead = m_xDisplayConditions.ReadFromChunkStream(rxStream);
	// Each record is read only if the one before it was, since after a refused record the stream
	// position no longer matches the format.
	if (bRecordsRead && uVersion >= 6)
		bRecordsRead = ReadModifiers(rxStream);
	if (bRecordsRead && uVersion >= 8)
		bRecordsRead = ReadAnimators(rxStream);
	// The plain fields above are not checked one by one; a stream that ran out in any of them is
	// caught here.
	if (!bRecordsRead || rxStream.HasReadFailed())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": base part version %u cut short or a record in it refused, the rest of the "
						   "chunk skipped",
						   acName, uVersion);
		return false;
	}
	return true;
}

bool Kelvo_GUIMenu_Root::ReadThresholdConditions(Kelvo_Chunk_Stream& rxStream, u32 uVersion)
{
	// Version 0 has no count word, just one condition. A failed read still answers true here and
	// is caught by the check at the end of ReadBasePart.
	if (uVersion == 0)
	{
		rxStream >> m_axDisplayConditions[0].m_iDisplayConditionThreshold >> m_axDisplayConditions[0].m_eConditionCompare;
		m_uDisplayConditionCount = 1;
		return true;
	}
	u32 uCount = 0;
	rxStream >> uCount;
	if (!CountFits(rxStream, uCount, kuConditionBytes))
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": %u display conditions do not fit the chunk, the rest of the chunk skipped",
						   NameOf(*this), uCount);
		return false;
	}
	m_axDisplayConditions[0] = {};
	m_axDisplayConditions[1] = {};
	m_uDisplayConditionCount = 0;
	// All the conditions are read even though two are kept: of three, the third is read and
	// dropped, so that the next word read is the translucency mode.
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_Display_Condition_Params xCondition;
		rxStream >> xCondition.m_iDisplayConditionThreshold >> xCondition.m_eConditionCompare;
		if (m_uDisplayConditionCount < MAX_DISPLAY_CONDITIONS)
			m_axDisplayConditions[m_uDisplayConditionCount++] = xCondition;
	}
	return true;
}

bool Kelvo_GUIMenu_Root::ReadModifiers(Kelvo_Chunk_Stream& rxStream)
{
	u32 uCount = 0;
	rxStream >> uCount;
	// Tested before the old modifiers are deleted, so a refused count leaves them in place.
	// ReadBasePart writes the log line for a false answer.
	if (!CountFits(rxStream, uCount, kuMinModifierBytes))
		return false;
	for (u32 i = 0; i < m_uModifierCount; ++i)
		delete m_ppxModifiers[i];
	delete[] m_ppxModifiers;
	m_ppxModifiers = new Kelvo_GUIMenu_Modifier*[uCount]();
	m_uMaxModifierCount = uCount;
	m_uModifierCount = 0;
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_Modifier* pxModifier = new Kelvo_GUIMenu_Modifier();
		if (!pxModifier->ReadFromChunkStream(rxStream))
		{
			delete pxModifier;
			return false;
		}
		// The count rises only once a modifier is read whole. If the third of five fails, two are
		// counted and the destructor deletes just those.
		m_ppxModifiers[m_uModifierCount++] = pxModifier;
	}
	return true;
}

// Follows the same steps as ReadModifiers. The array gets exactly the count's size, which later
// limits how many animators CopyAnimators can place in it.
bool Kelvo_GUIMenu_Root::ReadAnimators(Kelvo_Chunk_Stream& rxStream)
{
	u32 uCount = 0;
	rxStream >> uCount;
	if (!CountFits(rxStream, uCount, kuMinAnimatorBytes))
		return false;
	for (u32 i = 0; i < m_uAnimatorCount; ++i)
		delete m_ppxAnimators[i];
	delete[] m_ppxAnimators;
	m_ppxAnimators = new Kelvo_GUIMenu_Animator*[uCount]();
	m_uMaxAnimatorCount = uCount;
	m_uAnimatorCount = 0;
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_Animator* pxAnimator = new Kelvo_GUIMenu_Animator();
		if (!pxAnimator->ReadFromChunkStream(rxStream))
		{
			delete pxAnimator;
			return false;
		}
		m_ppxAnimators[m_uAnimatorCount++] = pxAnimator;
	}
	return true;
}

bool Kelvo_GUIMenu_Root::ReadAllChildObjects(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent)
{
	u32 uCount = 0;
	rxStream >> uCount;
	// Ten children need at least 80 bytes left in the stream.
	if (!CountFits(rxStream, uCount, kuMinChildBytes))
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": %u children do not fit the chunk, the rest of the chunk skipped",
						   NameOf(*pxParent), uCount);
		return false;
	}
	// Sizes the array once for all the children instead of growing it by 5 at a time. If this
	// allocation fails the capacity stays 0, and AddToThisContainer tries again with its smaller
	// step.
	if (uCount > 0 && !pxParent->m_ppxContainerParts)
	{
		pxParent->m_ppxContainerParts = new (std::nothrow) Kelvo_GUIMenu_Root*[uCount]();
		pxParent->m_uMaxContainerPartsCount = pxParent->m_ppxContainerParts ? uCount : 0;
		pxParent->m_uContainerPartsCount = 0;
	}
	for (u32 i = 0; i < uCount; ++i)
	{
		if (!ReadChildObject(rxStream, pxParent))
			return false;
	}
	return true;
}

bool Kelvo_GUIMenu_Root::ReadChildObject(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent)
{
	const u32 uVersion = ReadVersionNumber(rxStream);
	u32 uType = 0;
	rxStream >> uType;
	if (rxStream.HasReadFailed())
		return false;
	// Tested before this child is counted: with 63 children open it becomes the 64th and is read,
	// with 64 open it is refused. The counter is shared by all reads, so two layouts must not be
	// read on different threads at once.
	if (s_uChildrenBeingRead >= MAX_NESTING_DEPTH)
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": child of type %u nested more than %u deep not made, the rest of the chunk "
						   "skipped",
						   NameOf(*pxParent), uType, MAX_NESTING_DEPTH);
		return false;
	}
	const ChildBeingRead xBeingRead;
	// The version is checked first, so no object is made for a record that could not be read. A
	// type without a factory gives null and ends in the same branch.
	Kelvo_GUIMenu_Root* pxObject = CheckVersionNumber(uVersion, uType) ? Kelvo_GUIMenu_CreateObject(uType) : nullptr;
	if (!pxObject)
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": child of type %u version %u not made, the rest of the chunk skipped",
						   NameOf(*pxParent), uType, uVersion);
		return false;
	}
	const bool bRead = pxObject->ReadFromChunkStream(rxStream, pxParent, uVersion);
	// A child its parent could not take (no room, or not a kind it holds) is not kept.
	if (pxObject->m_pxParent != pxParent)
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "menu object \"%s\": child of type %u not taken, the rest of the chunk skipped",
						   NameOf(*pxParent), uType);
		// The parent did not take the object, so no one else would delete it.
		delete pxObject;
		return false;
	}
	// On false the partly read child stays, owned by its parent; the answer just makes
	// ReadAllChildObjects stop.
	return bRead;
}
