#pragma once
// The engine's fixed life cycle. Every engine service is a static system; Kelvo_Core brings them up
// in two halves around the game's own start-up (EarlyInitialise, then the game's, then
// LateInitialise, then the game's), resets them before every level and takes them down at exit,
// always in the same order. Each sequence is a table of named steps, so that the order is written
// once and can be observed.
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum KELVO_CORE_SEQUENCE
{
	KELVO_CORE_SEQUENCE_EARLY_INITIALISE,
	KELVO_CORE_SEQUENCE_LATE_INITIALISE,
	KELVO_CORE_SEQUENCE_RESET,
	KELVO_CORE_SEQUENCE_SHUTDOWN,
	KELVO_CORE_SEQUENCE_COUNT
};

class Kelvo_Core
{
public:
	struct Step
	{
		const char* m_szName;
		void (*m_pfnRun)();
	};
	typedef void (*StepObserver)(const char* szStepName);
	// The steps of one sequence, made from an array of them.
	struct StepTable
	{
		template <u32 N> constexpr StepTable(const Step (&axSteps)[N]) : m_pxSteps(axSteps), m_uCount(N) {}

		const Step* m_pxSteps;
		u32 m_uCount;
	};

	static void EarlyInitialise();
	static void LateInitialise();
	static void Reset();
	static void Shutdown();

	// The platform halves.
	static void PlatformInitialise();
	static void PlatformShutdown();
	static void PlatformReset();
	// The game's halves (defined by the game).
	static void PlatformProject_EarlyInitialise();
	static void PlatformProject_LateInitialise();

	// True on the thread that ran PlatformInitialise.
	static bool Platform_IsMainThread();

	// The steps of a sequence, in order.
	static const Step* GetSteps(KELVO_CORE_SEQUENCE eSequence, u32& ruCount);
	// Called with each step's name just before the step runs (null: nobody watches).
	static void SetStepObserver(StepObserver pfnObserver);
	// Runs the steps in order, first telling the observer (when there is one) each step's name; the
	// game's start-up runs its own tables through it too.
	static void RunSteps(const StepTable& rxTable, StepObserver pfnObserver);

	static Kelvo_ThreadID s_xMainThread;

private:
	static void RunSequence(KELVO_CORE_SEQUENCE eSequence);
};
