#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

Kelvo_Corona_Handler Kelvo_Corona_System::s_xHandler;

int Kelvo_Corona_Handler::CreateCorona(const Kelvo_Corona& xSettings)
{
	for (size_t i = 0; i < m_axCoronas.size(); ++i)
		if (!m_axCoronas[i])
		{
			m_axCoronas[i] = xSettings;
			return int(i);
		}
	m_axCoronas.emplace_back(xSettings);
	return int(m_axCoronas.size() - 1);
}

int Kelvo_Corona_Handler::CopyCorona(int iHandle)
{
	const Kelvo_Corona* pxSource = GetCorona(iHandle);
	return pxSource ? CreateCorona(*pxSource) : -1;
}

void Kelvo_Corona_Handler::DestroyCorona(int& riHandle)
{
	if (GetCorona(riHandle))
		m_axCoronas[size_t(riHandle)].reset();
	riHandle = -1;
}

Kelvo_Corona* Kelvo_Corona_Handler::GetCorona(int iHandle)
{
	if (iHandle < 0 || size_t(iHandle) >= m_axCoronas.size() || !m_axCoronas[size_t(iHandle)])
		return nullptr;
	return &*m_axCoronas[size_t(iHandle)];
}

u32 Kelvo_Corona_Handler::GetNumberOfCoronas() const
{
	u32 uCount = 0;
	for (const std::optional<Kelvo_Corona>& rxCorona : m_axCoronas)
		uCount += rxCorona ? 1u : 0u;
	return uCount;
}
