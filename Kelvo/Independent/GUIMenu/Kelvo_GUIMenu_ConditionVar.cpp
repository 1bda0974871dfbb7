/*
 * Decides whether one console variable satisfies a stated comparison. IsConditionMet finds the
 * variable, parses the stated text as that variable's type and hands both values to Compare; each
 * step that cannot be carried out answers true, so an incomplete condition does not hide its
 * object.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVar.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

typedef Kelvo_CommandConsole_VarRepository Repository;

namespace
{
template <class T> bool Compare(u32 eCondition, T xCurrent, T xStated)
{
	switch (eCondition)
	{
	case KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL:
		return xCurrent == xStated;
	case KELVO_GUIMENU_DISPLAY_CONDITION_GREATER:
		return xCurrent > xStated;
	case KELVO_GUIMENU_DISPLAY_CONDITION_GREATER_EQUAL:
		return xCurrent >= xStated;
	case KELVO_GUIMENU_DISPLAY_CONDITION_LESS:
		return xCurrent < xStated;
	case KELVO_GUIMENU_DISPLAY_CONDITION_LESS_EQUAL:
		return xCurrent <= xStated;
	default:
		// NONE and values outside the enum land here, which matters because the condition is read
		// without a range check.
		return true;
	}
}
} // namespace

bool Kelvo_GUIMenu_ConditionVar::IsConditionMet() const
{
	const char* szName = m_xVar.m_xConsoleVarName.Buffer;
	const Repository::Var* pxVar = m_xVar.IsBlank() ? nullptr : Repository::Find(szName);
	if (!pxVar)
		return true;
	const char* szStated = m_xValue.Buffer ? m_xValue.Buffer : "";
	switch (pxVar->m_eType)
	{
	case Repository::Var::TYPE_BOOL:
	{
		bool bStated = false;
		// Bools are compared as ints, so the ordering conditions work too: true GREATER false is 1
		// > 0 and is met.
		return !Kelvo_StringUtil::GetBoolValue(szStated, &bStated) ||
			   Compare<int>(m_eCondition, Repository::GetBoolValue(szName), bStated);
	}
	case Repository::Var::TYPE_INT:
	{
		int iStated = 0;
		// With the variable at 7, a stated "5" and GREATER_EQUAL, the test is 7 >= 5 and the
		// condition is met.
		return !Kelvo_StringUtil::GetIntValue(szStated, &iStated) ||
			   Compare(m_eCondition, Repository::GetIntValue(szName), iStated);
	}
	case Repository::Var::TYPE_FLOAT:
	{
		float fStated = 0.0f;
		// EQUAL is an exact float comparison with no tolerance.
		return !Kelvo_StringUtil::GetFloatValue(szStated, &fStated) ||
			   Compare(m_eCondition, Repository::GetFloatValue(szName), fStated);
	}
	default:
		return true;
	}
}

bool Kelvo_GUIMenu_ConditionVar::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion != 0 || !m_xVar.ReadFromChunkStream(rxStream))
		return false;
	rxStream.ReadString(&m_xValue);
	rxStream >> m_eCondition;
	return !rxStream.HasReadFailed();
}

void Kelvo_GUIMenu_ConditionVar::Copy(const Kelvo_GUIMenu_ConditionVar* pxSource)
{
	m_xVar.Copy(&pxSource->m_xVar);
	m_xValue = pxSource->m_xValue;
	m_eCondition = pxSource->m_eCondition;
}
