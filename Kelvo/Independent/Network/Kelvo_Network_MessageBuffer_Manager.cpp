/*
 * Owns two parallel arrays of buffers, ordinary and guaranteed, indexed by machine handle, and
 * flushes them together.
 */
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer_Manager.h"

#include <cassert>

// A count of zero or less is raised to one, so handle 0, the server, has its pair.
Kelvo_Network_MessageBuffer_Manager::Kelvo_Network_MessageBuffer_Manager(int iNumMachines)
	: m_iNumMachines(iNumMachines > 0 ? iNumMachines : 1)
{
	for (int iKind = 0; iKind < 2; ++iKind)
	{
		m_paxBufferArray[iKind] = new Kelvo_Network_MessageBuffer[m_iNumMachines];
		// Kind 1 is the guaranteed one, matching the index GetBuffer picks.
		for (int iMachine = 0; iMachine < m_iNumMachines; ++iMachine)
			m_paxBufferArray[iKind][iMachine].Initialise(iMachine, iKind == 1);
	}
}

Kelvo_Network_MessageBuffer_Manager::~Kelvo_Network_MessageBuffer_Manager()
{
	// Unsent contents are discarded, as the buffers do not flush on destruction.
	delete[] m_paxBufferArray[0];
	delete[] m_paxBufferArray[1];
}

Kelvo_Network_MessageBuffer* Kelvo_Network_MessageBuffer_Manager::GetBuffer(int iMachine, bool bGuaranteed) const
{
	assert(iMachine >= 0 && iMachine < m_iNumMachines);
	return &m_paxBufferArray[bGuaranteed ? 1 : 0][iMachine];
}

void Kelvo_Network_MessageBuffer_Manager::FlushAll()
{
	for (int iMachine = 0; iMachine < m_iNumMachines; ++iMachine)
	{
		m_paxBufferArray[0][iMachine].Flush();
		m_paxBufferArray[1][iMachine].Flush();
	}
}
