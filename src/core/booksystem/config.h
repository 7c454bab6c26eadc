#pragma once
// The settings: start-up flags fixed for the run, and the user's languages and switches,
// which persist in "options.cfg" in the documents storage and are saved on every change.
#include <string>
#include <vector>

#include "util/devicelocale.h"

namespace nolu {

// The start-up flags; a flag left out keeps its default.
struct ConfigFlags {
  std::vector<std::string> availableLanguages{"en", "es", "pt", "it", "de", "ru"};
  std::string platform = "Android";
  bool debugMode = false;
  bool editingMode = false;
  bool analyticsEnabled = false;
  bool cameraEnabled = false;
  bool disableAds = false;
  bool backButtonExits = false;
};

class Config {
 public:
  explicit Config(const ConfigFlags& flags = {}, DeviceLocale locale = deviceLocale());

  // Maps the device language, then loads the settings file, or writes it when there is none.
  void init();
  // Writes the settings file whole; false (reported) when the write fails, the old file intact.
  bool save();
  // The exact file text that save writes.
  std::string fileText() const;

  const std::string& getLanguage() const { return pLanguage; }
  void setLanguage(const std::string& code);
  const std::string& getTextLanguage() const { return pTextLanguage; }
  void setTextLanguage(const std::string& code);
  const std::string& getVoiceLanguage() const { return pVoiceLanguage; }
  void setVoiceLanguage(const std::string& code);
  bool getMusicOn() const { return pMusicOn; }
  void setMusicOn(bool on);
  bool getVoiceOn() const { return pVoiceOn; }
  void setVoiceOn(bool on);
  bool getTextOn() const { return pTextOn; }
  void setTextOn(bool on);
  void setFileName(const std::string& name) { pFileName = name; }
  const std::vector<std::string>& getAvailableLanguages() const { return pAvailableLanguages; }
  bool isAvailableLanguage(const std::string& code) const;

  // Start-up flags, read directly.
  std::vector<std::string> pAvailableLanguages;
  std::string pPlatform;
  bool pDebugMode = false;
  bool pEditingMode = false;
  bool pAnalyticsEnabled = false;
  bool pCameraEnabled = false;
  bool pDisableAds = false;
  bool pBackButtonExits = false;

  // Persisted choices.
  std::string pLanguage, pTextLanguage, pVoiceLanguage;
  bool pMusicOn = true;
  bool pVoiceOn = true;
  bool pTextOn = true;

  std::string pFileName = "options.cfg";
  bool pIsFirst = false;
  std::string pReadingMode = "iread";  // "iread" or "readtome"; not persisted
  // How the scrolling story text runs: "readbymyself" (still and silent), "autoplay" (goes on
  // to the next scene when its narration is over), anything else narrated. Not persisted.
  std::string pTaleMode;

 private:
  DeviceLocale locale_;
};

extern Config* gConfig;  // the settings, made by start-up

}  // namespace nolu
