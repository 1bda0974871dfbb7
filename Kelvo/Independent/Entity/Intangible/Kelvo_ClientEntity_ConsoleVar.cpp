/*
 * Lets an entity in a level create a console variable or share an existing one, and change it by
 * message. Entities with the same name hash share one repository variable, and the one that
 * created it owns it: the variable's data pointer then points into that entity. An owner that goes
 * must therefore hand the storage to another entity of that name or remove the variable, and code
 * that registers the variable can take it over. Changes are made through the repository variable,
 * whoever owns its storage.
 */
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ClientEntity_ConsoleVar.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_Message_ConsoleVar.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
typedef Kelvo_CommandConsole_VarRepository::Var Var;
typedef Kelvo_Message_Change_ConsoleVar Change;

Kelvo_Entity_Client* CreateClientConsoleVar(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ClientEntity_ConsoleVar::Create(rxData.GetGuid(), rxData.Stream());
}

// Stores the new value when it differs; whether it did.
template <class T> bool Store(T& rxCurrent, T xNew)
{
	if (xNew == rxCurrent)
		return false;
	rxCurrent = xNew;
	return true;
}

bool ChangeBool(bool& rbCurrent, u8 ucOperation, f32 fOperand)
{
	// A toggle ignores the operand. A set turns any nonzero operand into true, 0.25 included, and
	// the other operations leave a bool unchanged.
	if (ucOperation == Change::OPERATION_TOGGLE)
		return Store(rbCurrent, !rbCurrent);
	if (ucOperation != Change::OPERATION_SET || std::isnan(fOperand))
		return false;
	return Store(rbCurrent, fOperand != 0.0f);
}

// Integers are worked in double precision and clamped to the variable's limits before they are
// stored, so that no operand or product can overflow the 32-bit storage.
bool ChangeInt(int& riCurrent, u8 ucOperation, f32 fOperand, const Var::Data& rxData)
{
	f64 dOperand = 0.0, dNew = 0.0;
	// This relies on set, add and multiply being the lowest operation values, as whatever is
	// neither set nor add is treated as a multiply below.
	if (ucOperation > Change::OPERATION_MULTIPLY || !Kelvo_ClientEntity_ConsoleVar::RoundHalfAway(fOperand, dOperand))
		return false;
	// Set and add use the rounded operand, but multiply rounds only the product: 5 times 0.5 is
	// 2.5 and gives 3, where a rounded operand would give 5. Zero times infinity is not a number,
	// so dNew keeps its initial 0.
	if (ucOperation == Change::OPERATION_SET)
		dNew = dOperand;
	else if (ucOperation == Change::OPERATION_ADD)
		dNew = f64(riCurrent) + dOperand;
	else
		Kelvo_ClientEntity_ConsoleVar::RoundHalfAway(f64(riCurrent) * f64(fOperand), dNew);
	if (dNew < f64(rxData.iLowerLimit))
		dNew = rxData.iLowerLimit;
	else if (dNew > f64(rxData.iUpperLimit))
		dNew = rxData.iUpperLimit;
	return Store(riCurrent, int(dNew));
}

bool ChangeFloat(f32& rfCurrent, u8 ucOperation, f32 fOperand, const Var::Data& rxData)
{
	if (ucOperation > Change::OPERATION_MULTIPLY || std::isnan(fOperand))
		return false;
	f32 fNew = fOperand;
	if (ucOperation == Change::OPERATION_ADD)
		fNew = rfCurrent + fOperand;
	else if (ucOperation == Change::OPERATION_MULTIPLY)
		fNew = rfCurrent * fOperand;
	// Infinite operands pass the first test, and zero times infinity or infinity minus infinity
	// gets here. A plain overflow to infinity goes on and is clamped to a limit.
	if (std::isnan(fNew))
		return false;
	if (fNew < rxData.fLowerLimit)
		fNew = rxData.fLowerLimit;
	else if (fNew > rxData.fUpperLimit)
		fNew = rxData.fUpperLimit;
	return Store(rfCurrent, fNew);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xClientCreators, Kelvo_ClientEntity_ConsoleVar::CLASSIFICATION,
							  CreateClientConsoleVar);

Kelvo_Hashed_List<Kelvo_ClientEntity_ConsoleVar> Kelvo_ClientEntity_ConsoleVar::s_xList(kuHashSize);

Kelvo_ClientEntity_ConsoleVar::Kelvo_ClientEntity_ConsoleVar(u32 uGuid) : Kelvo_Entity_Client(uGuid)
{
	Classification = CLASSIFICATION;
	// The list holds each entity from construction to destruction, which is how entities sharing a
	// variable find one another.
	s_xList.Add(this);
}

Kelvo_ClientEntity_ConsoleVar::~Kelvo_ClientEntity_ConsoleVar()
{
	if (m_szVarName)
	{
		// The entity is still in the list, so its hash and ownership are cleared first; otherwise
		// TransferConsoleVar could pick it as its own heir. RemoveVar works from the name, which
		// is why the name is freed last.
		const bool bOwned = m_bOwnsConsoleVar;
		const u32 uHash = m_uVarNameHash;
		m_uVarNameHash = 0;
		m_bOwnsConsoleVar = false;
		if (bOwned && !TransferConsoleVar(uHash, m_uDataWord))
			RemoveVar();
		delete[] m_szVarName;
		m_szVarName = nullptr;
	}
	m_eType = TYPE_INVALID;
	s_xList.Remove(this);
}

Kelvo_ClientEntity_ConsoleVar* Kelvo_ClientEntity_ConsoleVar::Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream)
{
	auto* pxEntity = new Kelvo_ClientEntity_ConsoleVar(uGuid);
	pxEntity->ReadFromChunkStream(rxStream);
	return pxEntity;
}

Kelvo_ClientEntity_ConsoleVar* Kelvo_ClientEntity_ConsoleVar::FindLive(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An entity waiting to be destroyed is passed over even though it is still in the list.
	return s_xList.Find(uGuid, [](const Kelvo_ClientEntity_ConsoleVar& rx) { return !rx.IsReadyToBeDestroyed(); });
}

Kelvo_ClientEntity_ConsoleVar::TYPE Kelvo_ClientEntity_ConsoleVar::TypeOf(Var::TYPE eVarType)
{
	switch (eVarType)
	{
	case Var::TYPE_BOOL:
		return TYPE_BOOL;
	case Var::TYPE_INT:
		return TYPE_INT;
	case Var::TYPE_FLOAT:
		return TYPE_FLOAT;
	default:
		return TYPE_INVALID;
	}
}

bool Kelvo_ClientEntity_ConsoleVar::RoundHalfAway(f64 dValue, f64& rdRounded)
{
	if (std::isnan(dValue))
		return false;
	// 2.5 becomes 3 and -2.5 becomes -3. On a value that is not a number the output is left
	// untouched.
	rdRounded = std::trunc(dValue > 0.0 ? dValue + 0.5 : dValue - 0.5);
	return true;
}

void Kelvo_ClientEntity_ConsoleVar::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = -1;
	rxStream >> iVersion;
	// The server entity's head is of no use to the client half but sits between the version and
	// the type.
	Kelvo_Entity_Server::SkipDataInChunkStream(rxStream);
	if (iVersion >= 0)
	{
		s32 iType = TYPE_INVALID;
		u32 uLength = 0;
		rxStream >> iType >> uLength;
		// An unknown type becomes invalid, yet the name is still read to keep the stream in step.
		m_eType = iType >= TYPE_BOOL && iType <= TYPE_FLOAT ? TYPE(iType) : TYPE_INVALID;
		if (!rxStream.HasReadFailed() && !ReadName(rxStream, uLength))
			return;
	}
	if (iVersion >= 1)
	{
		// This word is read only to reach the flags behind it.
		u32 uTracked = 0;
		rxStream >> uTracked >> m_uFlags;
	}
	if (rxStream.HasReadFailed())
		return;
	AddConsoleVar();
}

bool Kelvo_ClientEntity_ConsoleVar::ReadName(Kelvo_Chunk_Stream& rxStream, u32 uLength)
{
	if (uLength == 0)
		return true;
	// Checked before the allocation, so a corrupt length can't ask for more memory than the stream
	// has bytes.
	if (uLength > rxStream.GetBytesLeft())
	{
		rxStream.MarkReadFailed();
		return false;
	}
	// Widened before adding 1, so that the largest 32-bit length can't wrap round to 0.
	char* szName = new char[size_t(uLength) + 1];
	rxStream.Read(uLength, szName);
	szName[uLength] = '\0';
	// Skips to the next multiple of 4: at a size of 10, 4 - 10 is -6, and -6 & 3 is 2, which leads
	// to 12.
	rxStream.SkipPadding(u32(4 - rxStream.GetChunkSize()) & 3);
	delete[] m_szVarName;
	m_szVarName = szName;
	m_uVarNameHash = Kelvo_GetHashID(m_szVarName);
	return !rxStream.HasReadFailed();
}

Var* Kelvo_ClientEntity_ConsoleVar::FindVar() const { return Kelvo_CommandConsole_VarRepository::Find(m_uVarNameHash); }

// Resets this entity's own storage and returns data pointing into it. The entity must therefore
// hand over or remove the variable before it goes.
Var::Data Kelvo_ClientEntity_ConsoleVar::GetDefaultData(TYPE eType)
{
	Var::Data xData{};
	switch (eType)
	{
	case TYPE_BOOL:
		// A bool needn't fill the word, and the whole word is what passes to the next owner, so
		// all of it is cleared first.
		m_uDataWord = 0;
		m_bData = false;
		xData.pbData = &m_bData;
		xData.iLowerLimit = 0;
		xData.iUpperLimit = 1;
		break;
	case TYPE_INT:
		m_iData = 0;
		xData.piData = &m_iData;
		xData.iLowerLimit = std::numeric_limits<s32>::min();
		xData.iUpperLimit = std::numeric_limits<s32>::max();
		break;
	case TYPE_FLOAT:
		m_fData = 0.0f;
		xData.pfData = &m_fData;
		xData.fLowerLimit = -FLT_MAX;
		xData.fUpperLimit = FLT_MAX;
		break;
	default:
		break;
	}
	return xData;
}

void Kelvo_ClientEntity_ConsoleVar::AddConsoleVar()
{
	if (m_eType == TYPE_INVALID || !m_szVarName)
		return;
	if (const Var* pxVar = FindVar())
	{
		// An existing variable decides the type, whatever the record said. A sharing entity takes
		// only a copy of the value, and a variable without storage leaves it at 0.
		m_eType = TypeOf(pxVar->m_eType);
		if (m_bOwnsConsoleVar)
			return;
		m_uDataWord = 0;
		if (pxVar->m_xData.uPtrVal == 0)
			return;
		if (m_eType == TYPE_BOOL)
			m_bData = *pxVar->m_xData.pbData;
		else if (m_eType == TYPE_INT)
			m_iData = *pxVar->m_xData.piData;
		else if (m_eType == TYPE_FLOAT)
			m_fData = *pxVar->m_xData.pfData;
		return;
	}
	const Var::Data xData = GetDefaultData(m_eType);
	char16_t wszName[kuMaxWideName + 1];
	// The name is cut to kuMaxWideName characters; RemoveVar converts it the same way, so both
	// arrive at the same name.
	Kelvo_PrintfToBfr(wszName, u"%S", kuMaxWideName + 1, true, m_szVarName);
	// The cast requires both type enumerations to use the same numbers for bool, int and float. If
	// the repository refuses the variable, the type becomes invalid and change messages are
	// ignored.
	m_bOwnsConsoleVar = Kelvo_CommandConsole_VarRepository::Add(wszName, Var::TYPE(m_eType), xData,
																 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, true);
	if (!m_bOwnsConsoleVar)
		m_eType = TYPE_INVALID;
}

bool Kelvo_ClientEntity_ConsoleVar::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != Change::MSG_ID)
		return Kelvo_Entity::HandleMessage(pxMsg);
	// A change message without data is still reported as handled.
	if (pxMsg->GetDataSize() != 0)
	{
		if (const Change* pxChange = pxMsg->GetPayload<Change>())
			HandleMessage_Change(pxChange);
	}
	return true;
}

void Kelvo_ClientEntity_ConsoleVar::HandleMessage_Change(const Change* pxChange)
{
	if (m_eType == TYPE_INVALID || !pxChange)
		return;
	Var* pxVar = FindVar();
	if (!pxVar || pxVar->m_bReadOnly || pxVar->m_xData.uPtrVal == 0)
		return;
	// Zero means no restrictions; otherwise the game's check has to agree before the value is
	// touched.
	const u32 uRestrictions = pxVar->m_xData.uRestrictions;
	if (uRestrictions != 0 && !Kelvo_CommandConsole::Project_CheckRestrictions(uRestrictions, false))
		return;
	// Only the low byte selects the operation: flags of 0x102 give operation 2.
	const u8 ucOperation = u8(pxChange->m_iFlags & 0xFF);
	const f32 fOperand = pxChange->m_fData;
	bool bChanged = false;
	// The variable's own type is used and not this entity's, because TransferConsoleVarToCode may
	// have given it another one.
	if (pxVar->m_eType == Var::TYPE_BOOL)
		bChanged = ChangeBool(*pxVar->m_xData.pbData, ucOperation, fOperand);
	else if (pxVar->m_eType == Var::TYPE_INT)
		bChanged = ChangeInt(*pxVar->m_xData.piData, ucOperation, fOperand, pxVar->m_xData);
	else if (pxVar->m_eType == Var::TYPE_FLOAT)
		bChanged = ChangeFloat(*pxVar->m_xData.pfData, ucOperation, fOperand, pxVar->m_xData);
	// Raised only when the stored value really differs, so setting a variable to its current value
	// doesn't mark it.
	if (bChanged && pxVar->m_pbModified)
		*pxVar->m_pbModified = true;
}

bool Kelvo_ClientEntity_ConsoleVar::TransferConsoleVar(u32 uHash, u32 uDataWord)
{
	for (Kelvo_Hashed_List_It<Kelvo_ClientEntity_ConsoleVar> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		Kelvo_ClientEntity_ConsoleVar* pxEntity = xIt.GetCurrent();
		if (pxEntity->IsReadyToBeDestroyed() || pxEntity->m_uVarNameHash != uHash || pxEntity->m_bOwnsConsoleVar ||
			!pxEntity->m_szVarName || pxEntity->m_eType == TYPE_INVALID)
			continue;
		// The old owner's raw word carries the current value across, whatever its type. The
		// variable must then be pointed at the new storage, as the old owner is about to be freed.
		pxEntity->m_bOwnsConsoleVar = true;
		pxEntity->m_uDataWord = uDataWord;
		if (Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(uHash))
			pxVar->m_xData.piData = &pxEntity->m_iData;
		return true;
	}
	return false;
}

void Kelvo_ClientEntity_ConsoleVar::RemoveVar() const
{
	char16_t wszName[kuMaxWideName + 1];
	Kelvo_PrintfToBfr(wszName, u"%S", kuMaxWideName + 1, true, m_szVarName);
	// The full name is allocated for the caller, who frees it after the removal.
	char16_t* wszFiledUnder = Kelvo_CommandConsole_VarRepository::MakeFullName(wszName);
	if (!wszFiledUnder)
		return;
	Kelvo_CommandConsole::RemoveVar(wszFiledUnder);
	delete[] wszFiledUnder;
}

bool Kelvo_ClientEntity_ConsoleVar::TransferConsoleVarToCode(const char16_t* wszName, Var::TYPE eType, const Var::Data& rxData,
															 Kelvo_CommandConsole::REMOVE eRemove)
{
	if (!wszName || !wszName[0] || eType == Var::TYPE_INVALID)
		return false;
	const u32 uHash = Kelvo_CommandConsole_Name::GetKey(wszName);
	Kelvo_ClientEntity_ConsoleVar* pxOwner = nullptr;
	for (Kelvo_Hashed_List_It<Kelvo_ClientEntity_ConsoleVar> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		Kelvo_ClientEntity_ConsoleVar* pxEntity = xIt.GetCurrent();
		// Owners waiting to be destroyed are accepted here, since the variable still points into
		// them.
		if (pxEntity->m_uVarNameHash == uHash && pxEntity->m_bOwnsConsoleVar && pxEntity->m_eType != TYPE_INVALID)
		{
			pxOwner = pxEntity;
			break;
		}
	}
	if (!pxOwner)
		return false;
	Var* pxVar = pxOwner->FindVar();
	if (!pxVar)
		return false;
	// The repository entry stays and takes the code's type, storage and limits; the entity's value
	// is not copied over. Giving up ownership keeps the entity's destructor from removing or
	// handing on a variable that now belongs to code.
	pxVar->m_eRemove = eRemove;
	pxVar->m_eType = eType;
	pxVar->m_xData = rxData;
	pxOwner->m_bOwnsConsoleVar = false;
	return true;
}
