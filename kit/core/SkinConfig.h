#pragma once
// The skin configuration: "Default.inf" in the "interfaces\" folder beside the
// program, loaded when the object is built, and the turning of its keys into
// full paths of skin files.
#include <string>

#include "kit/core/ConfigFile.h"

// "bar.png" -> "bar_VGA.png": the high-resolution variant of a skin file name.
// A name without a dot after its first character gets the suffix at its end.
std::wstring InsertHighResSuffix(const std::wstring& name);

class CSkinConfig : public CConfigFile {
public:
    // Computes the device profile, then opens <program folder>\interfaces\<skinFileName>.
    CSkinConfig(const ISystemInfo& system, const IAnsiCodePage& codePage,
                const std::wstring& skinFileName);
    ~CSkinConfig() override;

    // The skin folder + the key's value, with "_VGA" inserted on a
    // high-resolution screen; the skin folder + defaultName when the key has
    // no value (a default never gets the suffix).
    std::wstring GetSkinImagePath(const std::wstring& key, const std::wstring& defaultName);
    // The same without the high-resolution rule.
    std::wstring GetSkinFilePath(const std::wstring& key, const std::wstring& defaultName);

private:
    std::wstring SkinFolder() const;
};
