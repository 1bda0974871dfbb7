#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

#include <algorithm>
#include <cstdint>

#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem_Path.h"

typedef Kelvo_CommandConsole_VarRepository::Var Var;
namespace Path = Kelvo_DebugVariableSystem_Path;

bool Kelvo_DebugVariableSystem::s_bShowDVS = false;
char16_t Kelvo_DebugVariableSystem::s_wszSelectedPath[SELECTED_PATH_CHARS];
f32 Kelvo_DebugVariableSystem::s_fFloatIncrement = 0.1f;
u32 Kelvo_DebugVariableSystem::s_uIntIncrement = 1;
Kelvo_ControlMap Kelvo_DebugVariableSystem::s_xControlMap;

void Kelvo_DebugVariableSystem::InitialiseControlMap()
{
	s_xControlMap.DeleteMappings();
	s_xControlMap.CreateMappings(NUM_CONTROLS);
	Platform_InitialiseDefaultControlMapping();
}

void Kelvo_DebugVariableSystem::Show()
{
	s_bShowDVS = true;
	Kelvo_ControlManager::PushOverrideControls(&s_xControlMap);
}

void Kelvo_DebugVariableSystem::Hide()
{
	s_bShowDVS = false;
	Kelvo_ControlManager::PopOverrideControls(&s_xControlMap);
}

// The close control is read only when the menu was shown before this frame's update, so the press
// that opened it cannot close it again.
void Kelvo_DebugVariableSystem::Update()
{
	if (Kelvo_CommandConsole::IsConsoleDown())
	{
		if (s_bShowDVS)
			Hide();
		return;
	}
	const bool bWasShown = s_bShowDVS;
	if (!s_bShowDVS && Project_ShouldOpen())
		Show();
	if (!s_bShowDVS)
		return;
	if (bWasShown && s_xControlMap.GetValue(CONTROL_CLOSE) != 0.0f)
	{
		Hide();
		return;
	}
	static void (*const s_apfnActions[CONTROL_CLOSE])() = {
		MoveRight,		MoveLeft,	   MoveUp, MoveDown, IncreaseValue, DecreaseValue, IncreaseValueIncrement,
		DecreaseValueIncrement,
	};
	for (u32 uControl = 0; uControl < CONTROL_CLOSE; ++uControl)
		if (s_xControlMap.GetValue(uControl) != 0.0f)
			s_apfnActions[uControl]();
}

void Kelvo_DebugVariableSystem::OpenDisplayDVS()
{
	if (!s_bShowDVS)
		Show();
}

void Kelvo_DebugVariableSystem::Close()
{
	if (s_bShowDVS)
		Hide();
}

// Into the selected entry: the first variable below the selection gives the next part of its name.
// A selected variable has nothing below it, so only names continuing after a '.' count.
void Kelvo_DebugVariableSystem::MoveRight()
{
	const u32 uLength = Kelvo_CommandConsole_Name::Length(s_wszSelectedPath);
	for (const Var* pxVar = Kelvo_CommandConsole_VarRepository::s_pxRoot; pxVar; pxVar = pxVar->m_pxNext)
	{
		const char16_t* wszName = pxVar->m_wszName;
		if (!Kelvo_CommandConsole_Name::StartsWith(wszName, s_wszSelectedPath) || !wszName[uLength] ||
			(uLength && wszName[uLength] != u'.'))
			continue;
		u32 uEnd = uLength + 1;
		while (wszName[uEnd] && wszName[uEnd] != u'.')
			++uEnd;
		Path::Select(wszName, uEnd);
		return;
	}
}

void Kelvo_DebugVariableSystem::MoveLeft()
{
	const u32 uDot = Path::ParentLength(s_wszSelectedPath);
	s_wszSelectedPath[uDot ? uDot - 1 : 0] = 0;
}

// The last entry of the level, before the selection, whose part differs from the one before it: the
// entry above the selection (the first entry of a level stays selected).
void Kelvo_DebugVariableSystem::MoveUp()
{
	const u32 uParent = Path::ParentLength(s_wszSelectedPath);
	const char16_t* wszLast = s_wszSelectedPath + uParent;
	u32 uLastLength = Kelvo_CommandConsole_Name::Length(wszLast);
	const char16_t* wszCandidate = nullptr;
	u32 uCandidateLength = 0;
	for (const Var* pxVar = Kelvo_CommandConsole_VarRepository::s_pxRoot; pxVar; pxVar = pxVar->m_pxNext)
	{
		const char16_t* wszName = pxVar->m_wszName;
		if (s_wszSelectedPath[0] && Kelvo_CommandConsole_Name::StartsWith(wszName, s_wszSelectedPath))
			break;
		if (!Path::StartsWithPart(wszName, s_wszSelectedPath, uParent))
			continue;
		const u32 uPart = Path::PartLength(wszName + uParent);
		if (Path::EqualParts(wszName + uParent, uPart, wszLast, uLastLength))
			continue;
		wszLast = wszName + uParent;
		uLastLength = uPart;
		wszCandidate = wszName;
		uCandidateLength = uParent + uPart;
	}
	if (wszCandidate)
		Path::Select(wszCandidate, uCandidateLength);
}

// The first entry after the selection whose part differs from the selection's, within its parent.
void Kelvo_DebugVariableSystem::MoveDown()
{
	const u32 uParent = Path::ParentLength(s_wszSelectedPath);
	const char16_t* wszFinal = s_wszSelectedPath + uParent;
	const u32 uFinalLength = Kelvo_CommandConsole_Name::Length(wszFinal);
	const Var* pxVar = Kelvo_CommandConsole_VarRepository::s_pxRoot;
	while (pxVar && !Kelvo_CommandConsole_Name::StartsWith(pxVar->m_wszName, s_wszSelectedPath))
		pxVar = pxVar->m_pxNext;
	for (; pxVar; pxVar = pxVar->m_pxNext)
	{
		const char16_t* wszName = pxVar->m_wszName;
		if (!Path::StartsWithPart(wszName, s_wszSelectedPath, uParent))
			return;
		const u32 uPart = Path::PartLength(wszName + uParent);
		if (!Path::EqualParts(wszName + uParent, uPart, wszFinal, uFinalLength))
		{
			Path::Select(wszName, uParent + uPart);
			return;
		}
	}
}

void Kelvo_DebugVariableSystem::IncreaseValue() { ChangeValue(true); }
void Kelvo_DebugVariableSystem::DecreaseValue() { ChangeValue(false); }
void Kelvo_DebugVariableSystem::IncreaseValueIncrement() { ChangeIncrement(true); }
void Kelvo_DebugVariableSystem::DecreaseValueIncrement() { ChangeIncrement(false); }

// Limited on the side moved towards only. Integers are summed wide, so a step past the type's range
// lands on the limit rather than wrapping.
void Kelvo_DebugVariableSystem::ChangeValue(bool bIncrease)
{
	Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(s_wszSelectedPath);
	if (!pxVar || pxVar->m_bReadOnly)
		return;
	Var::Data& rxData = pxVar->m_xData;
	bool bChanged = false;
	switch (pxVar->m_eType)
	{
	case Var::TYPE_INT:
	{
		const int iOld = *rxData.piData;
		const int64_t iSum = bIncrease ? int64_t(iOld) + s_uIntIncrement : int64_t(iOld) - s_uIntIncrement;
		*rxData.piData = static_cast<int>(bIncrease ? std::min<int64_t>(iSum, rxData.iUpperLimit)
													: std::max<int64_t>(iSum, rxData.iLowerLimit));
		bChanged = *rxData.piData != iOld;
		break;
	}
	case Var::TYPE_FLOAT:
	{
		const f32 fOld = *rxData.pfData;
		*rxData.pfData = bIncrease ? std::min(fOld + s_fFloatIncrement, rxData.fUpperLimit)
								   : std::max(fOld - s_fFloatIncrement, rxData.fLowerLimit);
		bChanged = *rxData.pfData != fOld;
		break;
	}
	case Var::TYPE_BOOL:
		*rxData.pbData = !*rxData.pbData;
		bChanged = true;
		break;
	default:
		break;
	}
	if (bChanged && pxVar->m_pbModified)
		*pxVar->m_pbModified = true;
}

// Floats step through a ladder: whole units above 1, tenths, hundredths and thousandths below.
void Kelvo_DebugVariableSystem::ChangeIncrement(bool bIncrease)
{
	const Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(s_wszSelectedPath);
	if (!pxVar)
		return;
	if (pxVar->m_eType == Var::TYPE_INT)
	{
		if (bIncrease)
			++s_uIntIncrement;
		else if (s_uIntIncrement != 0)
			--s_uIntIncrement;
		return;
	}
	if (pxVar->m_eType != Var::TYPE_FLOAT)
		return;
	f32& rfStep = s_fFloatIncrement;
	if (bIncrease)
	{
		if (rfStep >= 1.0f)
			rfStep += 1.0f;
		else if (rfStep >= 0.099f)
			rfStep += 0.1f;
		else if (rfStep >= 0.01f)
			rfStep += 0.01f;
		else if (rfStep >= 0.001f)
			rfStep += 0.001f;
		else
			rfStep = 0.001f;
		return;
	}
	if (rfStep <= 0.01f)
		rfStep -= 0.001f;
	else if (rfStep <= 0.1f)
		rfStep -= 0.01f;
	else if (rfStep <= 1.0f)
		rfStep -= 0.1f;
	else
		rfStep -= 1.0f;
	if (rfStep < 0.0f)
		rfStep = 0.0f;
}
