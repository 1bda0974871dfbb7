/*
 * Registers variables in two structures at once: a sorted linked list, through which the records
 * are deleted, and a hash tree that answers lookups. The record's constructor links it into the
 * list and Add then enters it in the tree; Unlink undoes both. Writes, even typed ones, become
 * text and pass through SetValue, which picks a setter by the variable's type. The setter fills a
 * SetOutcome, and that decides the messages, the modified flag and the accepted result. Values
 * stay in the registrant's storage, which must outlive the record.
 */
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ClientEntity_ConsoleVar.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"

typedef Kelvo_CommandConsole_VarRepository::Var Var;

Var* Kelvo_CommandConsole_VarRepository::s_pxRoot = nullptr;

namespace
{
// Holds plain pointers to the records in the list, so an entry has to go no later than its record.
Kelvo_TemplateHashTree<Var*> s_xVarTree;

const char16_t UNCLASSIFIED_PREFIX[] = u"Unclassified.";
// Typed writes format their value into this many characters, terminator included.
constexpr u32 VALUE_TEXT_CHARS = 16;

// What a set from text came to.
struct SetOutcome
{
	const char* m_szError = nullptr; // the reason, when the value was refused or cut
	// Makes SetValue print the allowed range after the refusal.
	bool m_bOutOfRange = false;
	bool m_bModified = false;
};

template <typename T> void Store(T* pxStorage, T xValue, SetOutcome& rxOutcome)
{
	// Compared before the write, so setting a value a variable already has does not count as a
	// change.
	rxOutcome.m_bModified = *pxStorage != xValue;
	*pxStorage = xValue;
}

void SetBool(Var::Data& rxData, const char16_t* wszValue, SetOutcome& rxOutcome)
{
	bool bValue = false;
	if (!Kelvo_StringUtil::GetBoolValue(wszValue, &bValue))
		rxOutcome.m_szError = "invalid";
	else
		Store(rxData.pbData, bValue, rxOutcome);
}

// Integers and floats: parsed, then checked against the inclusive limits.
template <typename T>
void SetNumber(T* pxStorage, bool bParsed, T xValue, T xLower, T xUpper, SetOutcome& rxOutcome)
{
	if (!bParsed)
		rxOutcome.m_szError = "invalid";
	else if (xValue < xLower || xValue > xUpper)
		rxOutcome = SetOutcome{"outside permitted range", true, false};
	else
		Store(pxStorage, xValue, rxOutcome);
}

void SetInt(Var::Data& rxData, const char16_t* wszValue, SetOutcome& rxOutcome)
{
	int iValue = 0;
	const bool bParsed = Kelvo_StringUtil::GetIntValue(wszValue, &iValue);
	SetNumber(rxData.piData, bParsed, iValue, rxData.iLowerLimit, rxData.iUpperLimit, rxOutcome);
}

void SetFloat(Var::Data& rxData, const char16_t* wszValue, SetOutcome& rxOutcome)
{
	float fValue = 0.0f;
	const bool bParsed = Kelvo_StringUtil::GetFloatValue(wszValue, &fValue);
	SetNumber(rxData.pfData, bParsed, fValue, rxData.fLowerLimit, rxData.fUpperLimit, rxOutcome);
}

// Text that does not fit is cut and still stored, but the set counts as refused.
void SetString(Var::Data& rxData, const char16_t* wszValue, SetOutcome& rxOutcome)
{
	u32 uLength = Kelvo_CommandConsole_Name::Length(wszValue);
	// The length is passed by address along with the text, and the copy below goes by that length,
	// not by a terminator.
	const char16_t* wszText = Kelvo_StringUtil::StripQuotes(wszValue, &uLength);
	// The capacity includes the terminator: a buffer of 8 takes 7 characters, and a text of 8 or
	// more is cut to 7. Add refuses a capacity of zero, so the subtraction cannot wrap.
	if (uLength + 1 > rxData.uBfrSize)
	{
		uLength = rxData.uBfrSize - 1;
		rxOutcome = SetOutcome{"too long", true, false};
	}
	char16_t* wszBuffer = rxData.wszData;
	for (u32 i = 0; i < uLength; ++i)
	{
		rxOutcome.m_bModified |= wszBuffer[i] != wszText[i];
		wszBuffer[i] = wszText[i];
	}
	// Catches a text that only got shorter: going from "abcd" to "ab", both copied characters
	// match and only the terminator differs.
	rxOutcome.m_bModified |= wszBuffer[uLength] != 0;
	wszBuffer[uLength] = 0;
}

const char* TypeWord(Var::TYPE eType)
{
	switch (eType)
	{
	case Var::TYPE_BOOL:
		return "boolean";
	case Var::TYPE_INT:
		return "integer";
	case Var::TYPE_FLOAT:
		return "floating point";
	case Var::TYPE_STRING:
		return "string";
	default:
		return "Var::Invalid";
	}
}

// The variable's own type chooses the parser, whatever type the caller started from.
SetOutcome SetFromText(Var& rxVar, const char16_t* wszValue)
{
	SetOutcome xOutcome;
	switch (rxVar.m_eType)
	{
	case Var::TYPE_BOOL:
		SetBool(rxVar.m_xData, wszValue, xOutcome);
		break;
	case Var::TYPE_INT:
		SetInt(rxVar.m_xData, wszValue, xOutcome);
		break;
	case Var::TYPE_FLOAT:
		SetFloat(rxVar.m_xData, wszValue, xOutcome);
		break;
	case Var::TYPE_STRING:
		SetString(rxVar.m_xData, wszValue, xOutcome);
		break;
	default:
		xOutcome.m_szError = "Trying to set data to an invalid Var Type.";
		break;
	}
	return xOutcome;
}
} // namespace

Var::Var(char16_t* wszFullName, TYPE eType, Kelvo_CommandConsole::REMOVE eRemove, const Data& rxData)
	: m_wszName(wszFullName), m_szDesc(nullptr), m_bReadOnly(false), m_pbModified(nullptr), m_eType(eType),
	  m_eRemove(eRemove), m_xData(rxData), m_pxNext(nullptr)
{
	// Walks by the address of each link, so inserting at the head needs no special case. It stops
	// at the first name that is not lower: "A.b" goes between "A.a" and "A.c".
	Var** ppxLink = &Kelvo_CommandConsole_VarRepository::s_pxRoot;
	while (*ppxLink && Kelvo_CommandConsole_Name::Compare((*ppxLink)->m_wszName, m_wszName) < 0)
		ppxLink = &(*ppxLink)->m_pxNext;
	m_pxNext = *ppxLink;
	*ppxLink = this;
}

// Frees the record's own strings but neither the value storage nor its place in the list or tree,
// so whoever deletes a record must see to those.
Var::~Var()
{
	delete[] m_wszName;
	delete[] m_szDesc;
}

// A name without a '.' is filed under "Unclassified.".
char16_t* Kelvo_CommandConsole_VarRepository::MakeFullName(const char16_t* wszName)
{
	const u32 uLength = Kelvo_CommandConsole_Name::Length(wszName);
	bool bHasDot = false;
	for (u32 i = 0; i < uLength && !bHasDot; ++i)
		bHasDot = wszName[i] == u'.';
	if (bHasDot)
		return Kelvo_StringUtil::Duplicate(wszName);
	// The prefix's size counts its terminator, hence the minus one: "foo" needs 13 + 3 + 1 = 17
	// characters.
	const u32 uChars = (sizeof(UNCLASSIFIED_PREFIX) / sizeof(char16_t) - 1) + uLength + 1;
	char16_t* wszFullName = new (std::nothrow) char16_t[uChars];
	if (wszFullName)
		Kelvo_PrintfToBfr(wszFullName, u"%s%s", uChars, true, UNCLASSIFIED_PREFIX, wszName);
	return wszFullName;
}

bool Kelvo_CommandConsole_VarRepository::Add(const char16_t* wszName, Var::TYPE eType, const Var::Data& rxData,
											 Kelvo_CommandConsole::REMOVE eRemove, bool bConsoleVarEntity)
{
	if (!wszName || !wszName[0] || rxData.uPtrVal == 0)
		return false;
	if (eType == Var::TYPE_STRING && rxData.uBfrSize == 0)
		return false;
	char16_t* wszFullName = MakeFullName(wszName);
	if (!wszFullName)
		return false;
	// The key is taken from the full name, so "foo" and "Unclassified.foo" count as the same
	// variable.
	const u32 uKey = Kelvo_CommandConsole_Name::GetKey(wszFullName);
	if (Find(uKey))
	{
		// No record has taken the full name yet, so it is freed here; the transfer gets the name
		// as the caller gave it.
		delete[] wszFullName;
		return !bConsoleVarEntity &&
			   Kelvo_ClientEntity_ConsoleVar::TransferConsoleVarToCode(wszName, eType, rxData, eRemove);
	}
	// Commands are looked up by the same key, so a variable cannot take a name that a command
	// holds.
	if (Kelvo_CommandConsole_CmdList::FindByKey(uKey))
	{
		delete[] wszFullName;
		return false;
	}
	Var* pxVar = new (std::nothrow) Var(wszFullName, eType, eRemove, rxData);
	if (!pxVar)
	{
		// When the allocation fails the constructor does not run, so the name still belongs to
		// this method.
		delete[] wszFullName;
		return false;
	}
	if (!s_xVarTree.Add(uKey, pxVar))
	{
		// The constructor has already linked the record into the list, so it must be taken out
		// again; this also frees the record and its name.
		Remove(pxVar->m_wszName);
		return false;
	}
	return true;
}

Var* Kelvo_CommandConsole_VarRepository::Find(const char* szName)
{
	if (!szName || !szName[0])
		return nullptr;
	char16_t wszName[Kelvo_CommandConsole_Name::MAX_NAME_CHARS + 1];
	Kelvo_CommandConsole_Name::Widen(szName, wszName);
	return Find(wszName);
}

Var* Kelvo_CommandConsole_VarRepository::Find(const char16_t* wszName)
{
	if (!wszName || !wszName[0])
		return nullptr;
	// The name is hashed as given, without MakeFullName: a variable added as "foo" has to be asked
	// for as "Unclassified.foo".
	return Find(Kelvo_CommandConsole_Name::GetKey(wszName));
}

Var* Kelvo_CommandConsole_VarRepository::Find(u32 uKey)
{
	if (uKey == 0)
		return nullptr;
	Var** ppxVar = s_xVarTree.GetDataByHash(uKey, true);
	return ppxVar ? *ppxVar : nullptr;
}

bool Kelvo_CommandConsole_VarRepository::GetBoolValue(const char* szName)
{
	const Var* pxVar = Find(szName);
	// The type is tested before the storage pointer is used, because the pointers share one union
	// and would otherwise read the value as the wrong type.
	return pxVar && pxVar->m_eType == Var::TYPE_BOOL ? *pxVar->m_xData.pbData : false;
}

int Kelvo_CommandConsole_VarRepository::GetIntValue(const char* szName)
{
	const Var* pxVar = Find(szName);
	return pxVar && pxVar->m_eType == Var::TYPE_INT ? *pxVar->m_xData.piData : 0;
}

float Kelvo_CommandConsole_VarRepository::GetFloatValue(const char* szName)
{
	const Var* pxVar = Find(szName);
	return pxVar && pxVar->m_eType == Var::TYPE_FLOAT ? *pxVar->m_xData.pfData : 0.0f;
}

const char16_t* Kelvo_CommandConsole_VarRepository::GetUnicodeStringValue(const char* szName)
{
	const Var* pxVar = Find(szName);
	// This is the registrant's own buffer and not a copy, so later sets show through it.
	return pxVar && pxVar->m_eType == Var::TYPE_STRING ? pxVar->m_xData.wszData : nullptr;
}

bool Kelvo_CommandConsole_VarRepository::SetByNarrowName(const char* szName, const char16_t* wszValue)
{
	if (!szName)
		return false;
	char16_t wszName[Kelvo_CommandConsole_Name::MAX_NAME_CHARS + 1];
	Kelvo_CommandConsole_Name::Widen(szName, wszName);
	bool bSetOK = false;
	// SetValue also returns true for a refused value, so both results are needed.
	return SetValue(wszName, wszValue, &bSetOK) && bSetOK;
}

bool Kelvo_CommandConsole_VarRepository::SetBoolValue(const char* szName, bool bValue)
{
	// Sent as "1" or "0", so it also works on an integer variable, within its limits.
	return SetIntValue(szName, bValue ? 1 : 0);
}

bool Kelvo_CommandConsole_VarRepository::SetIntValue(const char* szName, int iValue)
{
	char16_t wszValue[VALUE_TEXT_CHARS];
	// The longest integer, "-2147483648", has 11 characters and fits with its terminator.
	Kelvo_PrintfToBfr(wszValue, u"%d", VALUE_TEXT_CHARS, true, iValue);
	return SetByNarrowName(szName, wszValue);
}

// Through six-decimal text: the value arrives rounded to six decimals, and text longer than 15
// characters is cut.
bool Kelvo_CommandConsole_VarRepository::SetFloatValue(const char* szName, float fValue)
{
	char16_t wszValue[VALUE_TEXT_CHARS];
	// For example, 0.0000004 becomes "0.000000" and arrives as zero.
	Kelvo_PrintfToBfr(wszValue, u"%f", VALUE_TEXT_CHARS, true, fValue);
	return SetByNarrowName(szName, wszValue);
}

bool Kelvo_CommandConsole_VarRepository::SetUnicodeStringValue(const char* szName, const char16_t* wszValue)
{
	return SetByNarrowName(szName, wszValue ? wszValue : u"");
}

bool Kelvo_CommandConsole_VarRepository::SetValue(const char16_t* wszName, const char16_t* wszValue, bool* pbSetOK)
{
	Var* pxVar = Find(wszName);
	// This return leaves pbSetOK as it was, so a caller that reads it regardless must set it
	// beforehand.
	if (!pxVar || pxVar->m_bReadOnly)
		return false;
	const u32 uRestrictions = pxVar->m_xData.uRestrictions;
	if (uRestrictions != 0 && !Kelvo_CommandConsole::Project_CheckRestrictions(uRestrictions, false))
	{
		if (pbSetOK)
			*pbSetOK = false;
		// The variable exists, so the result is true even though the restriction check refused the
		// write; nothing is printed here.
		return true;
	}
	const SetOutcome xOutcome = SetFromText(*pxVar, wszValue);
	if (xOutcome.m_szError)
	{
		// A string that was too long has been stored in part, so its message speaks of truncation
		// while the other types report that nothing was set.
		const char16_t* wszFormat = pxVar->m_eType == Var::TYPE_STRING
										? u"Truncated setting of %s variable '%s' because value specified was %s."
										: u"Could not set %s variable '%s' because value specified was %s.";
		Kelvo_CommandConsole::Printf(wszFormat, TypeWord(pxVar->m_eType), wszName, xOutcome.m_szError);
	}
	// With limits 0 and 10, "11" prints both the refusal and the range, while text that does not
	// parse prints only the refusal.
	if (xOutcome.m_bOutOfRange)
	{
		if (const Var* pxAgain = Find(wszName))
			PrintAllowedRange(*pxAgain);
	}
	// Goes by the change and not by acceptance: a cut string that altered the buffer raises the
	// flag although pbSetOK gets false.
	if (xOutcome.m_bModified && pxVar->m_pbModified)
		*pxVar->m_pbModified = true;
	if (pbSetOK)
		*pbSetOK = xOutcome.m_szError == nullptr;
	return true;
}

void Kelvo_CommandConsole_VarRepository::PrintAllowedRange(const Var& rxVar)
{
	const Var::Data& rxData = rxVar.m_xData;
	switch (rxVar.m_eType)
	{
	case Var::TYPE_BOOL:
		Kelvo_CommandConsole::Printf(u"Allowed range of %s: true or false (can also use 0 or 1)", rxVar.m_wszName);
		break;
	case Var::TYPE_INT:
		Kelvo_CommandConsole::Printf(u"Allowed range of %s: [%i,%i]", rxVar.m_wszName, rxData.iLowerLimit,
									 rxData.iUpperLimit);
		break;
	case Var::TYPE_FLOAT:
		// Limits are shown to one decimal but checked in full, so a limit of 0.125 appears as 0.1.
		Kelvo_CommandConsole::Printf(u"Allowed range of %s: [%.1f,%.1f]", rxVar.m_wszName, rxData.fLowerLimit,
									 rxData.fUpperLimit);
		break;
	case Var::TYPE_STRING:
		Kelvo_CommandConsole::Printf(u"Allowed length of %s: %d characters", rxVar.m_wszName,
									 static_cast<int>(rxData.uBfrSize - 1));
		break;
	default:
		break;
	}
}

void Kelvo_CommandConsole_VarRepository::Unlink(Var** ppxLink)
{
	Var* pxVar = *ppxLink;
	*ppxLink = pxVar->m_pxNext;
	// The key is worked out from the record's name, so this has to come before the delete that
	// frees it.
	s_xVarTree.Remove(Kelvo_CommandConsole_Name::GetKey(pxVar->m_wszName));
	delete pxVar;
}

bool Kelvo_CommandConsole_VarRepository::Remove(const char16_t* wszName)
{
	if (!wszName)
		return false;
	// Searches the list and not the tree, because unlinking needs the address of the link that
	// leads to the record.
	for (Var** ppxLink = &s_pxRoot; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
	{
		if (Kelvo_CommandConsole_Name::Compare((*ppxLink)->m_wszName, wszName) == 0)
		{
			Unlink(ppxLink);
			// Returns without touching wszName again: it may be the removed record's own name, as
			// when Add backs out, and is then already freed.
			return true;
		}
	}
	return false;
}

void Kelvo_CommandConsole_VarRepository::RemoveLevelVariables()
{
	Var** ppxLink = &s_pxRoot;
	while (*ppxLink)
	{
		// After Unlink the same link already leads to the following record, so stepping on would
		// skip it when two such variables stand in a row.
		if ((*ppxLink)->m_eRemove == Kelvo_CommandConsole::REMOVE_AT_RESET)
			Unlink(ppxLink);
		else
			ppxLink = &(*ppxLink)->m_pxNext;
	}
}

void Kelvo_CommandConsole_VarRepository::RemoveAll()
{
	// Emptied in one go before the records are deleted, so the tree holds no pointer to a freed
	// record and the loop needs no removal by key.
	s_xVarTree.Reset();
	while (s_pxRoot)
	{
		Var* pxNext = s_pxRoot->m_pxNext;
		delete s_pxRoot;
		s_pxRoot = pxNext;
	}
}
